// The user's side of the terminal. A line is entered with Enter; a paste of
// several lines is what a terminal makes of it, each line entered as it
// ends and what follows the last line break left in the input, and a row
// of a spreadsheet pasted is entered cell by cell (row_paste.js). Lines go
// to the program in the order they were entered (Offers), each after the
// hint has had its say on a line the program would misread (LineHint); a
// line entered during a correction takes the corrected answer's place
// (Correction).
import { negated } from '../dialogue.js';
import { Correction } from './correction.js';
import { mayMisread } from './line_hint.js';
import { Offers } from './offers.js';
import { cellsOf, isRow } from './row_paste.js';

export class Entry {
  #elements;
  #actions;
  #offers = new Offers();
  #correction;

  // `actions`: send(lines) for lines entered, correct(question, text),
  // end(), startOver(), ask(line), which resolves to what the user
  // chooses to send of a line the program may misread after the hint
  // ({ line } or { retype }, or null to drop it), dropHint(), and
  // typed(value), which hears each change of the input (the picker of the
  // book's points listens).
  constructor(elements, actions) {
    this.#elements = elements;
    this.#actions = actions;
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

  // Once the program has ended, no question stands over the input: the
  // question and the input go until a correction brings them back.
  setEnabled(enabled) {
    const { answer, enter, sign, end } = this.#elements;
    for (const control of [answer, enter, sign, end]) control.disabled = !enabled;
    this.#showLine(enabled);
  }

  focus() {
    this.#elements.answer.focus();
  }

  // Drops what waits to be sent, the lines on hold and those entered after
  // them: a new intersection starts with nothing entered.
  reset() {
    this.#offers.reset();
    this.#actions.dropHint();
  }

  // The program's own words for what it now asks.
  setPrompt(words) {
    this.#correction.setAsked(words);
  }

  // Puts `text`, the answer to `question`, into the input to be corrected.
  startCorrection(question, text, words) {
    this.#showLine(true);
    this.#correction.start(question, text, words);
  }

  // Enters `lines` as if typed one after the other, the input emptied: a
  // point picked from the book, its X and Y.
  pick(lines) {
    this.#elements.answer.value = '';
    this.#offer(lines);
  }

  #showLine(shown) {
    this.#elements.prompt.hidden = !shown;
    this.#elements.line.hidden = !shown;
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
    const { first, middle, last, whole, broken } = partsOfPaste(text, answer.value === '');
    answer.setRangeText(first, answer.selectionStart, answer.selectionEnd, 'end');
    const lines = broken ? [answer.value, ...middle] : [];
    if (whole) lines.push(last);
    if (lines.length === 0) return;
    answer.value = whole ? '' : last;
    this.#offer(lines.flatMap(cellsOf));
  }

  // Sends the lines one by one, after whatever was offered before them; a
  // line the program would misread waits for the user's word on the hint.
  #offer(lines) {
    this.#offers.after(async (isCurrent) => {
      for (const [i, line] of lines.entries()) {
        const chosen = await this.#choose(line);
        if (!isCurrent() || chosen === null) return;
        if (chosen.retype !== undefined) {
          this.#elements.answer.value = chosen.retype;
          return;
        }
        this.#send(chosen.line, i === 0);
      }
    });
  }

  // A question that cannot be asked holds nothing back: the program then
  // says itself what it makes of the line.
  async #choose(line) {
    if (!mayMisread(line)) return { line };
    try {
      return await this.#actions.ask(line);
    } catch {
      return { line };
    }
  }

  // The first line entered during a correction is the correction; what
  // follows it, as at a terminal, goes on from there.
  #send(line, first) {
    const question = this.#correction.question;
    if (question === null || !first) {
      this.#actions.send([line]);
      return;
    }
    this.#correction.stop();
    this.#actions.correct(question, line);
  }

  #changeSign() {
    const { answer } = this.#elements;
    answer.value = negated(answer.value);
    answer.focus();
  }
}

// A paste's text as a terminal takes it: what comes before its first line
// break goes into the input where the cursor is, each line entered as it
// ends, and the rest left in the input; but a row pasted into an empty
// input (`empty`) is entered whole, its last cell too (`whole`).
function partsOfPaste(text, empty) {
  const [first, ...rest] = text.split(/\r\n|\r|\n/);
  const last = rest.at(-1) ?? first;
  return {
    first,
    middle: rest.slice(0, -1),
    last,
    whole: last !== '' && empty && isRow(last),
    broken: rest.length > 0,
  };
}
