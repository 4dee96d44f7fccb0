// What the user has entered and the program has not yet read: the bytes of
// each line, as a terminal hands them over, and then perhaps the end of the
// input. A read takes what is there; where nothing is, the program has to
// wait for the user (mustWait), and available() tells when it can go on.
export class InputQueue {
  #chunks = [];
  #ended = false;
  #wake = null;

  // Adds the bytes of one entered line, its line end included. Nothing
  // comes after the end of the input.
  push(bytes) {
    if (this.#ended) return;
    this.#chunks.push(bytes);
    this.#wakeReader();
  }

  // The end of the input (Ctrl+D at a terminal): once what is queued has
  // been read, every read gets nothing.
  end() {
    this.#ended = true;
    this.#wakeReader();
  }

  get mustWait() {
    return this.#chunks.length === 0 && !this.#ended;
  }

  // Resolves once a read no longer has to wait.
  available() {
    if (!this.mustWait) return Promise.resolve();
    return new Promise((resolve) => {
      this.#wake = resolve;
    });
  }

  // At most `size` bytes from the front; none at the end of the input.
  take(size) {
    const taken = new Uint8Array(Math.min(size, this.#queuedLength()));
    let at = 0;
    while (at < taken.length) {
      const chunk = this.#chunks[0];
      const part = chunk.subarray(0, taken.length - at);
      taken.set(part, at);
      at += part.length;
      if (part.length === chunk.length) this.#chunks.shift();
      else this.#chunks[0] = chunk.subarray(part.length);
    }
    return taken;
  }

  #queuedLength() {
    return this.#chunks.reduce((sum, chunk) => sum + chunk.length, 0);
  }

  #wakeReader() {
    const wake = this.#wake;
    this.#wake = null;
    wake?.();
  }
}
