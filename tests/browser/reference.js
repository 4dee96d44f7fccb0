// What the page must show for a case: the bytes that the Linux program
// writes through a pipe for the same input, and the report as the module
// itself writes it under WASI alone, whose place is the module's own.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import path from 'node:path';

const root = path.resolve(import.meta.dirname, '../..');
export const site = process.env.INTERSECT_SITE ?? path.join(root, 'build-wasm/site');
const linuxProgram = process.env.INTERSECT_PROGRAM ?? path.join(root, 'build/intersect');
const wasiRunner = path.join(root, 'tests/wasi/intersect.mjs');
const artifacts = process.env.INTERSECT_ARTIFACTS ?? path.join(root, 'build-wasm/browser');

// The path of NAME among what the checks leave for a person to look at
// (screenshots, times, reports), its directory made if it is not there:
// the check starts each run with none.
export function artifact(name) {
  mkdirSync(artifacts, { recursive: true });
  return path.join(artifacts, name);
}

function run(command, args, input) {
  const result = spawnSync(command, args, { input: Buffer.from(input, 'utf8') });
  assert.equal(result.error, undefined, `${command} did not run`);
  const text = (bytes) => bytes.toString('utf8');
  return { output: text(result.stdout), errors: text(result.stderr), exitCode: result.status };
}

// The Linux program's and the module's runs on `input`, the text that a
// UTF-8 terminal sends for what was typed.
export function referenceRuns(input) {
  return {
    linux: run(linuxProgram, [], input),
    module: run(process.execPath, ['--no-warnings', wasiRunner, path.join(site, 'intersect.wasm')], input),
  };
}

// A report with its module and place masked: the two programs' reports
// differ in nothing else.
export const maskPlace = (report) => report.replace(/ in module \S+ at [0-9A-F]{8}\./, ' in module M at P.');
