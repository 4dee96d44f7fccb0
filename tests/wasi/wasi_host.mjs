// What the two runners of this folder share: a module of this project under
// Node's WASI, with the process's own standard streams, arguments and exit
// code, as a native program runs. The project's directory is open to the
// module under its own path, for the test modules' data files.
import { closeSync, openSync, readFileSync } from 'node:fs';
import { basename, dirname, resolve } from 'node:path';
import { isatty } from 'node:tty';
import { fileURLToPath } from 'node:url';
import { WASI } from 'node:wasi';

export const project = resolve(dirname(fileURLToPath(import.meta.url)), '../..');

const standardStreams = [0, 1, 2];

// Node puts each terminal's settings back as it ends, and aborts when one of
// them has hung up meanwhile: the settings cannot be written there (EIO),
// and Node allows for no such failure. A hung-up terminal, no terminal any
// more, is given up for /dev/null first, which Node leaves alone as a
// descriptor the program opened anew. The module's own report and exit
// code are then all that the run shows, as under any other host.
function giveUpHungUpTerminals(terminals) {
  for (const fd of terminals) {
    if (isatty(fd)) continue;
    closeSync(fd);
    const opened = openSync('/dev/null', 'r+');
    if (opened !== fd) closeSync(opened);
  }
}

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
  const terminals = standardStreams.filter((fd) => isatty(fd));
  const exitCode = wasi.start(instance);
  giveUpHungUpTerminals(terminals);
  return exitCode;
}
