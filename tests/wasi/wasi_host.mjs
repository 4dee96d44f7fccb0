// What the two runners of this folder share: a module of this project under
// Node's WASI, with the process's own standard streams, arguments and exit
// code, as a native program runs. The project's directory is open to the
// module under its own path, for the test modules' data files.
import { readFileSync } from 'node:fs';
import { basename, dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { WASI } from 'node:wasi';

export const project = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

// Runs the module at `modulePath` to its end and gives its exit code.
// `hostImports(exports)` adds imports beyond WASI; `exports` gives the
// module's exports once it is instantiated.
export async function runUnderWasi(modulePath, args, hostImports = () => ({})) {
  const wasi = new WASI({
    version: 'preview1',
    args: [basename(modulePath), ...args],
    env: {},
    preopens: { [project]: project },
    returnOnExit: true,
  });
  let instance = null;
  const imports = { ...hostImports(() => instance.exports), ...wasi.getImportObject() };
  ({ instance } = await WebAssembly.instantiate(readFileSync(modulePath), imports));
  return wasi.start(instance);
}
