// Starts intersect.wasm under Node's WASI and nothing else, as any host of
// WASI would start it:
//   node --no-warnings tests/wasi/intersect.mjs [MODULE [ARGUMENT...]]
// MODULE defaults to build-wasm/intersect.wasm. The end-to-end suites start
// the program through it (INTERSECT_LAUNCHER). A module that imports
// anything beyond WASI fails here to instantiate, as it would elsewhere.
import { resolve } from 'node:path';
import { project, runUnderWasi } from './wasi_host.mjs';

const modulePath = process.argv[2] ?? resolve(project, 'build-wasm/intersect.wasm');
process.exitCode = await runUnderWasi(modulePath, process.argv.slice(3));
