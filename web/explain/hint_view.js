// The hint before a line the program would misread (line_hint.js): its
// words, and the line as the program would read it best, the line as
// typed, or the line back in the input to be corrected. One line is held
// at a time; what is entered meanwhile waits behind it in the page.
export class HintView {
  #elements;
  // While the hint asks about a line: { line, hint, settle(choice) }.
  #held = null;

  // `elements`: the hint, its words (hintWords), its three buttons
  // (pointed, the line offered; asTyped; retype) and the input (answer)
  // that gets the focus back.
  constructor(elements) {
    this.#elements = elements;
    elements.pointed.addEventListener('click', () => this.#release((held) => held.hint.offered));
    elements.asTyped.addEventListener('click', () => this.#release((held) => held.line));
    elements.retype.addEventListener('click', () => this.#release(() => null, true));
  }

  // Resolves to { line } as the user chooses to send it, { retype } to put
  // it back into the input, or null when it is dropped.
  ask(line, hint) {
    const { hint: block, hintWords, pointed, asTyped, retype } = this.#elements;
    hintWords.textContent = hint.words;
    pointed.hidden = hint.offered === null;
    pointed.textContent = `Send ${hint.offered}`;
    asTyped.textContent = hint.asTyped;
    retype.hidden = false;
    block.hidden = false;
    (hint.offered === null ? asTyped : pointed).focus();
    return new Promise((settle) => {
      this.#held = { line, hint, settle };
    });
  }

  // Drops the line held, if any.
  drop() {
    this.#settle(null);
  }

  #release(choose, retype = false) {
    const held = this.#held;
    if (held === null) return;
    this.#settle(retype ? { retype: held.line } : { line: choose(held) });
    this.#elements.answer.focus();
  }

  #settle(choice) {
    const held = this.#held;
    this.#held = null;
    this.#elements.hint.hidden = true;
    held?.settle(choice);
  }
}
