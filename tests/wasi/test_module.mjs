// Starts a test module of this project under Node's WASI, with the two
// imports by which a test that takes a trap goes on after it: the abandoning
// of a trapped body, which WebAssembly cannot do by itself
// (src/platform/traps_wasi.cc). ctest starts the test modules through it
// (the wasm32-wasi toolchain's emulator), and the differential run its
// driver:
//   node --no-warnings tests/wasi/test_module.mjs MODULE [ARGUMENT...]
import { runUnderWasi } from './wasi_host.mjs';

// A body is abandoned by throwing through its frames to the import that
// called it. The frames' epilogues do not run, so the module's stack
// pointer is put back as it was at the call.
const abandoned = Symbol('abandoned');

function abandoningImports(exports) {
  const callAbandonable = (body) => {
    const stackPointer = exports().__stack_pointer.value;
    try {
      exports().__indirect_function_table.get(body)();
      return 0;
    } catch (thrown) {
      if (thrown !== abandoned) throw thrown;
      exports().__stack_pointer.value = stackPointer;
      return 1;
    }
  };
  const abandon = () => {
    throw abandoned;
  };
  return { intersect: { call_abandonable: callAbandonable, abandon } };
}

const [modulePath, ...args] = process.argv.slice(2);
if (!modulePath) {
  console.error('usage: node tests/wasi/test_module.mjs MODULE [ARGUMENT...]');
  process.exit(2);
}
process.exitCode = await runUnderWasi(modulePath, args, abandoningImports);
