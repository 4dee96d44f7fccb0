// The program's three standard streams in the page, as the WASI file
// descriptors of @bjorn3/browser_wasi_shim: each a terminal, as the user
// sees it, so that the program writes every line as it ends and reads each
// line as it is entered.
import { ConsoleStdout, Fd, wasi } from '@bjorn3/browser_wasi_shim';

// Standard input: the bytes the user entered, as the page holds them.
class TypedInput extends Fd {
  #input;

  constructor(input) {
    super();
    this.#input = input;
  }

  fd_read(size) {
    return { ret: wasi.ERRNO_SUCCESS, data: this.#input.take(size) };
  }

  fd_fdstat_get() {
    const fdstat = new wasi.Fdstat(wasi.FILETYPE_CHARACTER_DEVICE, 0);
    fdstat.fs_rights_base = BigInt(wasi.RIGHTS_FD_READ);
    return { ret: wasi.ERRNO_SUCCESS, fdstat };
  }
}

// Descriptors 0, 1 and 2: standard input from `input`, and what the program writes
// to 1 and 2 handed to `write(descriptor, bytes)`.
export function terminalStreams(input, write) {
  return [
    new TypedInput(input),
    new ConsoleStdout((bytes) => write(1, bytes)),
    new ConsoleStdout((bytes) => write(2, bytes)),
  ];
}
