// The user's side of the terminal. A line is entered with Enter; a paste of
// several lines is what a terminal makes of it, each line entered as it
// ends and what follows the last line break left in the input. Lines with a
// comma that the program would refuse are held back with a hint first: the
// program reads a decimal point. An answer can also be corrected: the input
// then holds it, and Enter puts the corrected one in its place.
const kDecimalComma = /,/g;

export class Entry {
  #elements;
  #actions;
  #correcting = null;
  #held = [];

  // `actions`: send(lines) for lines entered, correct(question, text),
  // end(), startOver(), and refused(lines), which resolves to whether the
  // program would refuse any of them.
  constructor(elements, actions) {
    this.#elements = elements;
    this.#actions = actions;
    const { form, answer, sign, end, startOver, cancel, pointed, asTyped } = elements;
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      this.#submit();
    });
    answer.addEventListener('paste', (event) => this.#paste(event));
    sign.addEventListener('click', () => this.#changeSign());
    end.addEventListener('click', () => actions.end());
    startOver.addEventListener('click', () => actions.startOver());
    cancel.addEventListener('click', () => this.#stopCorrecting());
    pointed.addEventListener('click', () => this.#release((line) => line.replace(kDecimalComma, '.')));
    asTyped.addEventListener('click', () => this.#release((line) => line));
  }

  setEnabled(enabled) {
    const { answer, enter, sign, end } = this.#elements;
    for (const control of [answer, enter, sign, end]) control.disabled = !enabled;
  }

  focus() {
    this.#elements.answer.focus();
  }

  // The program's own words for what it now asks.
  setPrompt(words) {
    if (this.#correcting === null) this.#elements.prompt.textContent = words;
    this.#elements.prompt.dataset.asked = words;
  }

  // Puts `text`, the answer to `question`, into the input to be corrected.
  startCorrection(question, text, words) {
    this.#correcting = question;
    const { prompt, answer, cancel } = this.#elements;
    prompt.textContent = `Correct: ${words}`;
    answer.value = text;
    answer.disabled = false;
    this.#elements.enter.disabled = false;
    cancel.hidden = false;
    answer.focus();
    answer.select();
  }

  #stopCorrecting() {
    this.#correcting = null;
    const { prompt, answer, cancel } = this.#elements;
    prompt.textContent = prompt.dataset.asked ?? '';
    answer.value = '';
    cancel.hidden = true;
  }

  #submit() {
    const { answer } = this.#elements;
    if (answer.disabled) return;
    const line = answer.value;
    answer.value = '';
    this.#offer([line]);
    answer.focus();
  }

  #paste(event) {
    const text = event.clipboardData?.getData('text/plain');
    if (text === undefined) return;
    event.preventDefault();
    const { answer } = this.#elements;
    const [first, ...rest] = text.split(/\r\n|\r|\n/);
    answer.setRangeText(first, answer.selectionStart, answer.selectionEnd, 'end');
    if (rest.length === 0) return;
    const lines = [answer.value, ...rest.slice(0, -1)];
    answer.value = rest.at(-1);
    this.#offer(lines);
  }

  // Sends the lines, unless one has a comma that the program would refuse:
  // then they wait for the user's word on the hint.
  async #offer(lines) {
    if (lines.some((line) => line.includes(',')) && (await this.#actions.refused(lines))) {
      this.#hold(lines);
      return;
    }
    this.#send(lines);
  }

  #send(lines) {
    if (this.#correcting === null) {
      this.#actions.send(lines);
      return;
    }
    const question = this.#correcting;
    this.#stopCorrecting();
    this.#actions.correct(question, lines[0]);
  }

  #hold(lines) {
    this.#held = lines;
    const { hint, pointed } = this.#elements;
    const withPoints = lines.map((line) => line.replace(kDecimalComma, '.'));
    pointed.textContent = `Send ${withPoints.join(', ')}`;
    hint.hidden = false;
    pointed.focus();
  }

  #release(rewrite) {
    this.#elements.hint.hidden = true;
    const lines = this.#held.map(rewrite);
    this.#held = [];
    this.#send(lines);
    this.#elements.answer.focus();
  }

  #changeSign() {
    const { answer } = this.#elements;
    answer.value = answer.value.startsWith('-') ? answer.value.slice(1) : `-${answer.value}`;
    answer.focus();
  }
}
