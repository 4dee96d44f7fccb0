// The user's side of the terminal. A line is entered with Enter; a paste of
// several lines is what a terminal makes of it, each line entered as it
// ends and what follows the last line break left in the input. Lines go to
// the program in the order they were entered (Offers), after the hint has
// had its say on a decimal comma (CommaHint); a line entered during a
// correction takes the corrected answer's place (Correction).
import { CommaHint, refusesAComma } from './comma_hint.js';
import { Correction } from './correction.js';
import { Offers } from './offers.js';

export class Entry {
  #elements;
  #actions;
  #offers = new Offers();
  #hint;
  #correction;

  // `actions`: send(lines) for lines entered, correct(question, text),
  // end(), startOver(), takesAsNumber(line), which resolves to whether
  // the program reads the line as a number, and typed(value), which hears
  // each change of the input (the picker of the book's points listens).
  constructor(elements, actions) {
    this.#elements = elements;
    this.#actions = actions;
    this.#hint = new CommaHint(elements);
    this.#correction = new Correction(elements);
    const { form, answer, sign, end, startOver } = elements;
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      this.#submit();
    });
    answer.addEventListener('paste', (event) => this.#paste(event));
    answer.addEventListener('input', () => actions.typed?.(answer.value));
    sign.addEventListener('click', () => this.#changeSign());
    end.addEventListener('click', () => this.#offers.after(() => actions.end()));
    startOver.addEventListener('click', () => actions.startOver());
  }

  setEnabled(enabled) {
    const { answer, enter, sign, end } = this.#elements;
    for (const control of [answer, enter, sign, end]) control.disabled = !enabled;
  }

  focus() {
    this.#elements.answer.focus();
  }

  // Drops what waits to be sent, the lines on hold and those entered after
  // them: a new intersection starts with nothing entered.
  reset() {
    this.#offers.reset();
    this.#hint.drop();
  }

  // The program's own words for what it now asks.
  setPrompt(words) {
    this.#correction.setAsked(words);
  }

  // Puts `text`, the answer to `question`, into the input to be corrected.
  startCorrection(question, text, words) {
    this.#correction.start(question, text, words);
  }

  // Enters `lines` as if typed one after the other, the input emptied: a
  // point picked from the book, its X and Y.
  pick(lines) {
    this.#elements.answer.value = '';
    this.#offer(lines);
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

  // Sends the lines, after whatever was offered before them, unless one
  // has a comma that the program would refuse: then they wait for the
  // user's word on the hint.
  #offer(lines) {
    this.#offers.after(async (isCurrent) => {
      const refused = await refusesAComma(lines, this.#actions.takesAsNumber);
      const toSend = refused ? await this.#hint.ask(lines) : lines;
      if (toSend !== null && isCurrent()) this.#send(toSend);
    });
  }

  #send(lines) {
    const question = this.#correction.question;
    if (question === null) {
      this.#actions.send(lines);
      return;
    }
    // The first line is the correction; a paste's further lines follow it,
    // as at a terminal.
    this.#correction.stop();
    this.#actions.correct(question, lines[0]);
    if (lines.length > 1) this.#actions.send(lines.slice(1));
  }

  #changeSign() {
    const { answer } = this.#elements;
    answer.value = answer.value.startsWith('-') ? answer.value.slice(1) : `-${answer.value}`;
    answer.focus();
  }
}
