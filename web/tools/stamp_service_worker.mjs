// Stamps the offline worker (web/worker/service_worker.js) with the build
// it keeps, for the site's sw.js: the files and their SHA-256 go into its
// kBuild, and its cache is named by them, so that any change to any file of
// the site is a new worker and a new cache.
//   node web/tools/stamp_service_worker.mjs WORKER_JS SITE_DIRECTORY OUTPUT FILE...
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [source, site, output, ...names] = process.argv.slice(2);
if (names.length === 0) {
  console.error('usage: node stamp_service_worker.mjs WORKER_JS SITE_DIRECTORY OUTPUT FILE...');
  process.exit(2);
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const files = Object.fromEntries(names.map((name) => [name, sha256(readFileSync(path.join(site, name)))]));
const cache = `intersect-${sha256(JSON.stringify(files)).slice(0, 16)}`;

const kLine = /^const kBuild = .*;$/m;
const worker = readFileSync(source, 'utf8');
if (!kLine.test(worker)) {
  console.error(`stamp_service_worker.mjs: ${source} has no line ${kLine}`);
  process.exit(1);
}
writeFileSync(
  output,
  worker.replace(kLine, () => `const kBuild = ${JSON.stringify({ cache, files })};`),
);
