// A known point given or changed by hand: its name, X and Y as typed
// (trimmed), height and description. X and Y (and a height) must be
// numbers as the program reads them, which the program itself is asked.
import { button, element, field, row } from './elements.js';

const kFields = [
  ['name', 'Name'],
  ['x', 'X'],
  ['y', 'Y'],
  ['height', 'Height (may be left empty)'],
  ['description', 'Description'],
];

export class PointForm {
  #panel;
  #deps;
  #section = null;
  #saving = null;

  // `deps`: takesAsNumber(text), say(words).
  constructor(panel, deps) {
    this.#panel = panel;
    this.#deps = deps;
  }

  // The form for `point` ({ name, x, y, height, description }, all empty for
  // a new one); `save(point)` stores what it holds, and resolves to words
  // of refusal, or null.
  show(point, save) {
    this.#saving = save;
    const inputs = {};
    const fields = kFields.flatMap(([key, words]) => {
      const made = field(words, { id: `known-${key}`, value: point[key] ?? '' });
      if (key !== 'name' && key !== 'description') made.input.inputMode = 'decimal';
      inputs[key] = made.input;
      return made.both;
    });
    const problem = element('p', { id: 'point-problem', role: 'alert' });
    const heading = element('h3', {
      id: 'point-heading',
      textContent: point.name ? `Change ${point.name}` : 'A new point',
    });
    const section = element('section', { className: 'book-view' }, [
      heading,
      ...fields,
      problem,
      row(
        button('Save the point', () => this.#save(inputs, problem), { id: 'point-save' }),
        button('Cancel', () => this.close(), { id: 'point-cancel' }),
      ),
    ]);
    section.setAttribute('aria-labelledby', heading.id);
    this.close();
    this.#section = section;
    this.#panel.append(section);
    inputs.name.focus();
  }

  close() {
    this.#section?.remove();
    this.#section = null;
  }

  async #save(inputs, problem) {
    const point = Object.fromEntries(Object.entries(inputs).map(([key, input]) => [key, input.value.trim()]));
    const refusal = (await this.#refusal(point)) ?? (await this.#saving(point));
    problem.textContent = refusal ?? '';
    if (refusal !== null) return;
    this.close();
    this.#deps.say(`${point.name} is in the book.`);
  }

  async #refusal(point) {
    if (point.name === '') return 'A point needs a name.';
    for (const [key, words] of [
      ['x', 'X'],
      ['y', 'Y'],
      ['height', 'The height'],
    ]) {
      if (key === 'height' && point.height === '') continue;
      if (point[key] === '') return `${words} is empty.`;
      if (!(await this.#deps.takesAsNumber(point[key])))
        return `${words}: the program reads no number in “${point[key]}”.`;
    }
    return null;
  }
}
