// One run of intersect.wasm in the page: WASI's calls from
// @bjorn3/browser_wasi_shim over the page's terminal streams, and a read
// with nothing entered suspended by Asyncify until the user enters a line
// or ends the input.
import { WASI } from '@bjorn3/browser_wasi_shim';
import { Asyncify } from './asyncify.js';
import { terminalStreams } from './wasi_streams.js';

const isStandardInput = (fd) => fd === 0;

// Resolves to the program's exit code; rejects when the module fails
// (a WebAssembly trap, say) rather than ending. `input` is what the user
// has entered and the program not yet read, as the page keeps it (its
// InputQueue): take(size) gives at most `size` bytes of the next line,
// `mustWait` tells that nothing is there yet, and available() resolves
// once something is.
// The hooks: `write(descriptor, bytes)` receives what the program writes,
// `onRead()` hears each read of its standard input that goes ahead, and
// `onWait()` each time the program waits for the user.
export async function runProgram(module, input, { write, onRead = () => {}, onWait = () => {} }) {
  const host = new WASI(['intersect.wasm'], [], terminalStreams(input, write));
  const asyncify = new Asyncify();
  const system = { ...host.wasiImport };
  const read = system.fd_read;
  system.fd_read = asyncify.suspending(
    (fd, ...rest) => {
      if (isStandardInput(fd)) onRead();
      return read(fd, ...rest);
    },
    (fd) => isStandardInput(fd) && input.mustWait,
  );
  const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: system });
  return asyncify.run(
    instance.exports,
    () => host.start(instance),
    () => {
      onWait();
      return input.available();
    },
  );
}
