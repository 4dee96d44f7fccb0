// The few functions of WASI that intersect.wasm imports, for the page:
// standard input is what the user enters, standard output and standard
// error go to the page, all three are a terminal. A read with nothing
// entered yet suspends the module (binaryen's Asyncify, which the build
// applies to the module's fd_read) until the next line or the end of the
// input comes; then the module resumes inside the same read.

const kSuccess = 0;
const kBadDescriptor = 8;
const kNotSeekable = 70;
const kCharacterDevice = 2;
const kPage = 65536;

// How the module ended: its exit code, from proc_exit.
export class Exit {
  constructor(code) {
    this.code = code;
  }
}

export class Terminal {
  // write(descriptor, bytes) receives what the module writes to 1 and 2.
  constructor(write) {
    this.write = write;
    this.pending = [];
    this.ended = false;
    this.wake = null;
  }

  // Hands the module the bytes of a line the user entered.
  enter(bytes) {
    this.pending.push(...bytes);
    this.wakeModule();
  }

  // The end of the input (Ctrl+D at a terminal): every read after it gets 0.
  end() {
    this.ended = true;
    this.wakeModule();
  }

  wakeModule() {
    const wake = this.wake;
    this.wake = null;
    if (wake) wake();
  }

  // Runs the module to its end; resolves to its exit code.
  async run(module) {
    let exports = null;
    let suspended = false;
    let resuming = false;
    let unwindData = 0;
    const memory = () => new DataView(exports.memory.buffer);
    const bytesOf = (iovs, count) => {
      const view = memory();
      const spans = [];
      for (let i = 0; i < count; ++i) {
        spans.push([view.getUint32(iovs + 8 * i, true), view.getUint32(iovs + 8 * i + 4, true)]);
      }
      return spans;
    };
    const system = {
      fd_read: (fd, iovs, count, readOut) => {
        if (resuming) {
          exports.asyncify_stop_rewind();
          resuming = false;
        }
        if (fd !== 0) return kBadDescriptor;
        if (this.pending.length === 0 && !this.ended) {
          // The data of the unwound stack goes into a page of its own,
          // beyond all the module uses.
          const view = memory();
          view.setUint32(unwindData, unwindData + 8, true);
          view.setUint32(unwindData + 4, unwindData + kPage, true);
          exports.asyncify_start_unwind(unwindData);
          suspended = true;
          return kSuccess;
        }
        const bytes = new Uint8Array(exports.memory.buffer);
        let read = 0;
        for (const [at, length] of bytesOf(iovs, count)) {
          const piece = this.pending.splice(0, length);
          bytes.set(piece, at);
          read += piece.length;
          if (piece.length < length) break;
        }
        memory().setUint32(readOut, read, true);
        return kSuccess;
      },
      fd_write: (fd, iovs, count, writtenOut) => {
        if (fd !== 1 && fd !== 2) return kBadDescriptor;
        const buffer = exports.memory.buffer;
        let written = 0;
        for (const [at, length] of bytesOf(iovs, count)) {
          this.write(fd, new Uint8Array(buffer.slice(at, at + length)));
          written += length;
        }
        memory().setUint32(writtenOut, written, true);
        return kSuccess;
      },
      fd_fdstat_get: (fd, statOut) => {
        if (fd > 2) return kBadDescriptor;
        const view = memory();
        for (let i = 0; i < 24; i += 4) view.setUint32(statOut + i, 0, true);
        view.setUint8(statOut, kCharacterDevice);
        view.setBigUint64(statOut + 8, ~0n, true);
        view.setBigUint64(statOut + 16, ~0n, true);
        return kSuccess;
      },
      fd_filestat_get: (fd, statOut) => {
        if (fd > 2) return kBadDescriptor;
        const view = memory();
        for (let i = 0; i < 64; i += 4) view.setUint32(statOut + i, 0, true);
        view.setUint8(statOut + 16, kCharacterDevice);
        return kSuccess;
      },
      fd_seek: () => kNotSeekable,
      fd_close: () => kSuccess,
      proc_exit: (code) => {
        throw new Exit(code);
      },
    };
    const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: system });
    exports = instance.exports;
    unwindData = exports.memory.grow(1) * kPage;
    try {
      for (;;) {
        exports._start();
        if (!suspended) return 0;
        exports.asyncify_stop_unwind();
        suspended = false;
        if (this.pending.length === 0 && !this.ended) {
          await new Promise((resolve) => {
            this.wake = resolve;
          });
        }
        exports.asyncify_start_rewind(unwindData);
        resuming = true;
      }
    } catch (error) {
      if (error instanceof Exit) return error.code;
      throw error;
    }
  }
}
