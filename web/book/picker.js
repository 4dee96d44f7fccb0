// Picks A or B from the book's points at the program's question for A's
// or B's X: as the user types, the points whose names begin with the text
// are listed under the input (a combobox and its listbox, as screen
// readers know them); a tap on one, or the arrow keys and Enter, sends the
// point; Enter alone sends the text as typed, as a number, so that "1001"
// is never taken for the point 1001 nor the point for the number. "From
// the book" lists the points without typing, and lets the keyboard type
// letters.
const kShown = 8;

const kAsked = { 1: 'A', 3: 'B' };

function option(point, i, as) {
  const item = document.createElement('li');
  item.id = `pick-${i}`;
  item.setAttribute('role', 'option');
  item.setAttribute('aria-selected', 'false');
  const name = document.createElement('span');
  name.className = 'pick-name';
  name.textContent = point.name;
  const where = [`${point.x}, ${point.y}`, point.description].filter(Boolean).join(' · ');
  item.append(name, ` ${where}`);
  item.title = `${point.name} as ${as}`;
  return item;
}

export class Picker {
  #elements;
  #onPick;
  #index = null;
  #as = null;
  #shown = [];
  #active = -1;
  #question = 0;

  // `elements`: the input, the list under it and the button that opens
  // it; `onPick(as, point)` hears the point chosen.
  constructor(elements, onPick) {
    this.#elements = elements;
    this.#onPick = onPick;
    const { input, list, open } = elements;
    input.addEventListener('keydown', (event) => this.#key(event));
    input.addEventListener('blur', () => setTimeout(() => this.#closeUnlessFocused(), 0));
    list.addEventListener('pointerdown', (event) => event.preventDefault());
    list.addEventListener('click', (event) => this.#clicked(event));
    open.addEventListener('click', () => this.#openAll());
  }

  // The book's points, as a PointIndex: what the input holds is looked
  // up again in them.
  setIndex(index) {
    this.#index = index;
    this.at(this.#question);
    this.#list(this.#elements.input.value);
  }

  // The question the program asks now, or 0 when no point can be picked
  // (a correction, the end).
  at(question) {
    this.#question = question;
    const as = this.#index?.size ? (kAsked[question] ?? null) : null;
    this.#as = as;
    const { input, open } = this.#elements;
    open.hidden = as === null;
    open.textContent = `${as ?? 'A'} from the book`;
    if (as === null) {
      for (const name of ['role', 'aria-autocomplete', 'aria-controls', 'aria-expanded'])
        input.removeAttribute(name);
      input.inputMode = 'decimal';
    } else {
      input.setAttribute('role', 'combobox');
      input.setAttribute('aria-autocomplete', 'list');
      input.setAttribute('aria-controls', this.#elements.list.id);
    }
    this.#show([], false);
  }

  // What the input holds now.
  typed(text) {
    if (this.#as === null) return;
    performance.mark('intersect-pick-typed');
    this.#list(text);
    performance.mark('intersect-pick-shown');
  }

  #list(text) {
    if (this.#as === null) return;
    const prefix = text.trim();
    const none = { points: [], more: false };
    const { points, more } = prefix === '' ? none : this.#index.matches(prefix, kShown);
    this.#show(points, more);
  }

  #openAll() {
    const { input } = this.#elements;
    input.inputMode = 'text';
    input.focus();
    const { points, more } = this.#index.matches(input.value.trim(), kShown);
    this.#show(points, more);
  }

  #show(points, more) {
    const { input, list, more: moreLine } = this.#elements;
    this.#shown = points;
    this.#active = -1;
    list.replaceChildren(...points.map((point, i) => option(point, i, this.#as)));
    list.hidden = points.length === 0;
    moreLine.hidden = !more || points.length === 0;
    input.removeAttribute('aria-activedescendant');
    if (this.#as !== null) input.setAttribute('aria-expanded', String(points.length > 0));
  }

  #key(event) {
    if (this.#shown.length === 0) return;
    const moves = { ArrowDown: 1, ArrowUp: -1 };
    if (event.key in moves) {
      event.preventDefault();
      this.#activate((this.#active + moves[event.key] + this.#shown.length) % this.#shown.length);
    } else if (event.key === 'Enter' && this.#active >= 0) {
      event.preventDefault();
      this.#choose(this.#active);
    } else if (event.key === 'Escape') {
      this.#show([], false);
    }
  }

  #activate(i) {
    const { input, list } = this.#elements;
    this.#active = i;
    for (const [j, item] of [...list.children].entries()) item.setAttribute('aria-selected', String(j === i));
    input.setAttribute('aria-activedescendant', `pick-${i}`);
    list.children[i].scrollIntoView({ block: 'nearest' });
  }

  #clicked(event) {
    const item = event.target.closest('[role="option"]');
    if (item !== null) this.#choose(Number(item.id.slice('pick-'.length)));
  }

  #choose(i) {
    const point = this.#shown[i];
    const as = this.#as;
    this.#show([], false);
    this.#elements.input.inputMode = 'decimal';
    this.#onPick(as, point);
  }

  #closeUnlessFocused() {
    if (document.activeElement !== this.#elements.input) this.#show([], false);
  }
}
