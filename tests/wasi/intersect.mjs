// Starts a module of this project under Node's WASI, with the process's own
// standard streams and exit code, as a native program would run:
//   node --no-warnings tests/wasi/intersect.mjs [MODULE [ARGUMENT...]]
// MODULE defaults to build-wasm/intersect.wasm. The end-to-end suites start
// the program through it (INTERSECT_LAUNCHER); ctest starts the test modules
// through it (the wasm32-wasi toolchain's emulator), and the differential
// run its driver.
//
// Beside WASI it gives what the modules import from the host:
// intersect.caller_offset, the place a fault names (web/caller_offset.js),
// and for the test modules the abandoning of a trapped body, which
// WebAssembly cannot do by itself (src/platform/traps_wasi.cc). The project's
// directory is open to them under its own path, for their data files.
import { readFileSync } from 'node:fs';
import { basename, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { WASI } from 'node:wasi';
import { callerOffset } from '../../web/caller_offset.js';

const project = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const modulePath = process.argv[2] ?? resolve(project, 'build-wasm/intersect.wasm');
const wasi = new WASI({
  version: 'preview1',
  args: [basename(modulePath), ...process.argv.slice(3)],
  env: {},
  preopens: { [project]: project },
  returnOnExit: true,
});

// A body is abandoned by throwing through its frames to the import that
// called it. The frames' epilogues do not run, so the module's stack
// pointer is put back as it was at the call.
const abandoned = Symbol('abandoned');
let exports;
function callAbandonable(body) {
  const stackPointer = exports.__stack_pointer.value;
  try {
    exports.__indirect_function_table.get(body)();
    return 0;
  } catch (thrown) {
    if (thrown !== abandoned) throw thrown;
    exports.__stack_pointer.value = stackPointer;
    return 1;
  }
}

const imports = {
  ...wasi.getImportObject(),
  intersect: {
    caller_offset: callerOffset,
    call_abandonable: callAbandonable,
    abandon: () => {
      throw abandoned;
    },
  },
};
const { instance } = await WebAssembly.instantiate(readFileSync(modulePath), imports);
exports = instance.exports;
process.exitCode = wasi.start(instance);
