// The user's side of the terminal: a line is entered with Enter, and goes to
// the program as the UTF-8 bytes a terminal sends for it, its line end
// included. A paste of several lines is what a terminal makes of it: each
// line is entered as it ends, and what follows the last line break stays
// in the input to be finished. "End of input" is Ctrl+D.
const encoder = new TextEncoder();

export class Entry {
  #elements;
  #onLine;
  #onEnd;

  // `onLine(text, bytes)` receives each line entered, `onEnd()` the end of
  // the input.
  constructor(elements, { onLine, onEnd }) {
    this.#elements = elements;
    this.#onLine = onLine;
    this.#onEnd = onEnd;
    elements.form.addEventListener('submit', (event) => this.#submit(event));
    elements.answer.addEventListener('paste', (event) => this.#paste(event));
    elements.sign.addEventListener('click', () => this.#changeSign());
    elements.end.addEventListener('click', () => this.#end());
  }

  setEnabled(enabled) {
    const { answer, enter, sign, end } = this.#elements;
    for (const control of [answer, enter, sign, end]) control.disabled = !enabled;
    if (enabled) answer.focus();
  }

  #submit(event) {
    event.preventDefault();
    if (this.#elements.answer.disabled) return;
    this.#enterLine();
    this.#elements.answer.focus();
  }

  #enterLine() {
    const { answer } = this.#elements;
    const line = answer.value;
    answer.value = '';
    this.#onLine(line, encoder.encode(`${line}\n`));
  }

  #paste(event) {
    const text = event.clipboardData?.getData('text/plain');
    if (text === undefined) return;
    event.preventDefault();
    const { answer } = this.#elements;
    const [first, ...rest] = text.split(/\r\n|\r|\n/);
    answer.setRangeText(first, answer.selectionStart, answer.selectionEnd, 'end');
    for (const line of rest) {
      this.#enterLine();
      answer.value = line;
    }
  }

  #changeSign() {
    const { answer } = this.#elements;
    answer.value = answer.value.startsWith('-') ? answer.value.slice(1) : `-${answer.value}`;
    answer.focus();
  }

  #end() {
    this.setEnabled(false);
    this.#onEnd();
  }
}
