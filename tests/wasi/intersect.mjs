// Starts intersect.wasm under Node's WASI, with the process's own standard
// streams and exit code, as a native program would run:
//   node --no-warnings tests/wasi/intersect.mjs [MODULE]
// MODULE defaults to build-wasm/intersect.wasm. The end-to-end suites start
// the module through it (INTERSECT_LAUNCHER).
import { readFileSync } from 'node:fs';
import { WASI } from 'node:wasi';
import { callerOffset } from '../../web/caller_offset.js';

const modulePath = process.argv[2] ?? new URL('../../build-wasm/intersect.wasm', import.meta.url);
const wasi = new WASI({ version: 'preview1', args: ['intersect.wasm'], env: {}, returnOnExit: true });
const imports = { ...wasi.getImportObject(), intersect: { caller_offset: callerOffset } };
const { instance } = await WebAssembly.instantiate(readFileSync(modulePath), imports);
process.exitCode = wasi.start(instance);
