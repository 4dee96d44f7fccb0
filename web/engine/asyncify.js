// binaryen's Asyncify, driven from the page. A browser cannot block while
// the user types, so an import that would have to wait (a read with nothing
// entered) unwinds the module back to run() instead, which waits without
// blocking and then rewinds the module into the same import call, where it
// goes on as if it had blocked. The build applies Asyncify to the module
// for exactly that import (CMakeLists.txt).

// Where Asyncify keeps the unwound stack: a header of two pointers, to the
// next free byte of its data and to the data's end, followed by the data.
const kUnwindHeader = { next: 0, end: 4, size: 8 };
const kWasmPage = 65536;

export class Asyncify {
  #exports = null;
  #header = 0;
  #state = 'running';

  // The import `call`, made only while `mustWait(...args)` is false;
  // otherwise the module is unwound, and the call made when it is rewound.
  suspending(call, mustWait) {
    return (...args) => {
      if (this.#state === 'rewinding') this.#stopRewinding();
      if (!mustWait(...args)) return call(...args);
      this.#startUnwinding();
      return 0;
    };
  }

  // Runs `start` until it is done, waiting for `resumable()` each time the
  // module unwinds; resolves to what `start` finally returns. `exports` are
  // the module's, with its memory and Asyncify's functions.
  async run(exports, start, resumable) {
    this.#exports = exports;
    // A page of its own for the unwound stack, beyond all the module uses.
    this.#header = exports.memory.grow(1) * kWasmPage;
    for (;;) {
      const result = start();
      if (this.#state !== 'unwinding') return result;
      exports.asyncify_stop_unwind();
      await resumable();
      exports.asyncify_start_rewind(this.#header);
      this.#state = 'rewinding';
    }
  }

  #startUnwinding() {
    const header = new DataView(this.#exports.memory.buffer, this.#header, kUnwindHeader.size);
    header.setUint32(kUnwindHeader.next, this.#header + kUnwindHeader.size, true);
    header.setUint32(kUnwindHeader.end, this.#header + kWasmPage, true);
    this.#exports.asyncify_start_unwind(this.#header);
    this.#state = 'unwinding';
  }

  #stopRewinding() {
    this.#exports.asyncify_stop_rewind();
    this.#state = 'running';
  }
}
