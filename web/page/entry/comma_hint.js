// A decimal comma, where the program reads a decimal point: a phone's
// keypad often offers only the comma. A line with a comma that the program
// would refuse is held back with a hint, which offers it with points or as
// typed. The page's one notion of the comma is here.
const kComma = ',';

export const hasComma = (line) => line.includes(kComma);

// "1000,25" -> "1000.25"
export const withPoints = (line) => line.replaceAll(kComma, '.');

// Whether any of `lines` has a comma that the program refuses, asked of
// the program through `takesAsNumber(line)`. A question that cannot be
// asked refuses nothing: the program then says itself what it makes of the
// line.
export async function refusesAComma(lines, takesAsNumber) {
  const withComma = lines.filter(hasComma);
  if (withComma.length === 0) return false;
  try {
    const taken = await Promise.all(withComma.map(takesAsNumber));
    return taken.includes(false);
  } catch {
    return false;
  }
}

export class CommaHint {
  #elements;
  // While the hint asks about lines: { lines, settle(linesToSend or null) }.
  #held = null;

  // `elements`: the hint, its two buttons (pointed, asTyped) and the input
  // that gets the focus back.
  constructor(elements) {
    this.#elements = elements;
    elements.pointed.addEventListener('click', () => this.#release(withPoints));
    elements.asTyped.addEventListener('click', () => this.#release((line) => line));
  }

  // Resolves to the lines as the user chooses to send them, or to null when
  // they are dropped.
  ask(lines) {
    const { hint, pointed } = this.#elements;
    pointed.textContent = `Send ${lines.map(withPoints).join(', ')}`;
    hint.hidden = false;
    pointed.focus();
    return new Promise((settle) => {
      this.#held = { lines, settle };
    });
  }

  // Drops the lines held, if any.
  drop() {
    this.#settle(null);
  }

  #release(rewrite) {
    if (this.#held === null) return;
    this.#settle(this.#held.lines.map(rewrite));
    this.#elements.answer.focus();
  }

  #settle(lines) {
    const held = this.#held;
    this.#held = null;
    this.#elements.hint.hidden = true;
    held?.settle(lines);
  }
}
