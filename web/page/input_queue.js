// What the user has entered and the program has not yet read: the bytes of
// each line, as a terminal hands them over, and then perhaps the end of the
// input. A read takes at most the rest of one line, as a read from a
// terminal does, so that the page knows which question each line answered;
// where nothing is queued, the program has to wait for the user
// (mustWait), and available() tells when it can go on.
export class InputQueue {
  #lines = [];
  #taken = 0;
  #started = 0;
  #ended = false;
  #wake = null;
  #onLineStart;

  // `onLineStart(index)` hears when the program begins to read the line of
  // that index, counted from 0.
  constructor(onLineStart = () => {}) {
    this.#onLineStart = onLineStart;
  }

  // Adds the bytes of one entered line, its line end included. Nothing
  // comes after the end of the input.
  push(bytes) {
    if (this.#ended) return;
    this.#lines.push(bytes);
    this.#wakeReader();
  }

  // The end of the input (Ctrl+D at a terminal): once what is queued has
  // been read, every read gets nothing.
  end() {
    this.#ended = true;
    this.#wakeReader();
  }

  get mustWait() {
    return this.#lines.length === 0 && !this.#ended;
  }

  // Resolves once a read no longer has to wait.
  available() {
    if (!this.mustWait) return Promise.resolve();
    return new Promise((resolve) => {
      this.#wake = resolve;
    });
  }

  // At most `size` bytes of the line at the front; none at the end of the
  // input.
  take(size) {
    const line = this.#lines[0];
    if (line === undefined) return new Uint8Array(0);
    if (this.#taken === 0) this.#onLineStart(this.#started++);
    const part = line.subarray(this.#taken, this.#taken + size);
    this.#taken += part.length;
    if (this.#taken === line.length) {
      this.#lines.shift();
      this.#taken = 0;
    }
    return part;
  }

  #wakeReader() {
    const wake = this.#wake;
    this.#wake = null;
    wake?.();
  }
}
