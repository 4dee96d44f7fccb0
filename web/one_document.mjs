// Makes the page one document for the site: its style sheet and its
// scripts go inline into index.html, so that a load asks the service worker
// for two things only, the document and the module. Every further file
// costs a round through the worker before the first prompt can appear, and
// the scripts, which wait for the style sheet, cannot start the module
// before they are all in. The sources stay apart in web/, where the page
// also runs as it is, file by file.
//   node web/one_document.mjs WEB_DIRECTORY OUTPUT_HTML
//
// The scripts are ES modules of a plain form, which this checks: an import
// is one line `import { a, b } from './file.js';` at the start of a line,
// an export is `export class|function|const NAME` there. Each module
// becomes a function scope that hands on what it exports, in the order of
// their imports, so that the names of one cannot meet those of another.
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [directory, output] = process.argv.slice(2);
if (!directory || !output) {
  console.error('usage: node one_document.mjs WEB_DIRECTORY OUTPUT_HTML');
  process.exit(2);
}

const kImport = /^import \{ ([\w, ]+) \} from '\.\/([\w.]+\.js)';\n/gm;
const kExport = /^export (?:class|function|const) (\w+)/gm;

function fail(message) {
  console.error(`one_document.mjs: ${message}`);
  process.exit(1);
}

// The module `name` and those it imports, each once, imports first.
function bundle(name, done = new Set(), pieces = []) {
  if (done.has(name)) return pieces;
  done.add(name);
  const source = readFileSync(path.join(directory, name), 'utf8');
  const imports = [...source.matchAll(kImport)];
  for (const [, , file] of imports) bundle(file, done, pieces);
  const body = source.replace(kImport, '');
  if (/^\s*(import|export)\b(?! (class|function|const) )/m.test(body)) {
    fail(`${name} has an import or export of a form this does not inline`);
  }
  const exported = [...body.matchAll(kExport)].map((match) => match[1]);
  const code = body.replace(kExport, (match) => match.slice('export '.length));
  pieces.push(
    exported.length === 0
      ? `{\n${code}}\n`
      : `const { ${exported.join(', ')} } = (() => {\n${code}return { ${exported.join(', ')} };\n})();\n`,
  );
  return pieces;
}

// Replaces the one tag that `pattern` finds; a page without it is an error.
function replaceTag(html, pattern, replacement) {
  if (!pattern.test(html)) fail(`index.html has no ${pattern}`);
  return html.replace(pattern, () => replacement);
}

let html = readFileSync(path.join(directory, 'index.html'), 'utf8');
const style = readFileSync(path.join(directory, 'style.css'), 'utf8');
html = replaceTag(html, /<link rel="stylesheet" href="style\.css">/, `<style>\n${style}</style>`);
html = html.replace(/<link rel="modulepreload" href="[\w.]+">\n/g, '');
const [, entry] = /<script type="module" src="([\w.]+)"><\/script>\n/.exec(html) ?? [];
if (!entry) fail('index.html has no <script type="module" src="…">');
html = replaceTag(
  html,
  /<script type="module" src="[\w.]+"><\/script>\n/,
  `<script type="module">\n${bundle(entry).join('')}</script>\n`,
);
writeFileSync(output, html);
