// The lines the user offers the program, one offer after the other. An
// offer may have to wait (on a hint, for the user's word), and whatever is
// offered meanwhile waits behind it, so that every line reaches the
// program in the order it was entered and answers its own question.
export class Offers {
  #last = Promise.resolve();
  // Counts the resets: an offer made before the last one is dropped.
  #generation = 0;

  // Runs `step(isCurrent)` once every offer made before it is done, unless
  // the offers are reset first; `isCurrent()` tells a step that waited
  // whether it still counts.
  after(step) {
    const generation = this.#generation;
    const isCurrent = () => generation === this.#generation;
    this.#last = this.#last.then(() => (isCurrent() ? step(isCurrent) : undefined));
  }

  // Drops every offer not yet made: a new intersection starts with nothing
  // entered.
  reset() {
    this.#generation += 1;
    this.#last = Promise.resolve();
  }
}
