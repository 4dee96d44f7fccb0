// The imported points of the book, found by the start of their names, each
// with Edit and Delete; a delete is asked about first, and says so when the
// point is A or B of a kept intersection.
import { button, element, field, row } from './elements.js';

const kShown = 20;

// "K12 is A of P7." or null.
function usesOf(name, records) {
  const uses = records.flatMap((record) =>
    record.kind !== 'computed'
      ? []
      : ['A', 'B'].filter((as) => record.from[as] === name).map((as) => `${as} of ${record.name}`),
  );
  return uses.length === 0 ? null : `${name} is ${uses.join(' and ')}.`;
}

export class PointsView {
  #panel;
  #book;
  #actions;
  #section = null;
  #list = null;
  #search = null;

  // `book` is the BookPoints; `actions`: edit(point), remove(point), which
  // resolves to words of refusal or null, and say(words).
  constructor(panel, book, actions) {
    this.#panel = panel;
    this.#book = book;
    this.#actions = actions;
  }

  show() {
    const search = field('Points whose names begin with', { id: 'find-name', type: 'search' });
    search.input.addEventListener('input', () => this.#find());
    this.#search = search.input;
    this.#list = element('ul', { id: 'found-points', className: 'found' });
    const heading = element('h3', { id: 'find-heading', textContent: 'Imported points' });
    const section = element('section', { className: 'book-view' }, [
      heading,
      ...search.both,
      this.#list,
      row(button('Close', () => this.close(), { id: 'find-close' })),
    ]);
    section.setAttribute('aria-labelledby', heading.id);
    this.close();
    this.#section = section;
    this.#panel.append(section);
    this.#find();
    search.input.focus();
  }

  close() {
    this.#section?.remove();
    this.#section = null;
  }

  // The points found again, after a change to the book.
  refresh() {
    if (this.#section !== null) this.#find();
  }

  #find() {
    const imported = (point) => point.kind === 'list';
    const { points } = this.#book.index.matches(this.#search.value.trim(), kShown, imported);
    this.#list.replaceChildren(...points.map((point) => this.#item(point)));
  }

  #item(point) {
    const words = `${point.name}: ${point.x}, ${point.y}${point.description ? ` · ${point.description}` : ''}`;
    const item = element('li', {}, [element('p', { textContent: words })]);
    const actions = row(
      button('Edit', () => this.#actions.edit(point), { ariaLabel: `Edit: ${point.name}` }),
      button('Delete', () => this.#ask(item, point), { ariaLabel: `Delete: ${point.name}` }),
    );
    item.append(actions);
    return item;
  }

  #ask(item, point) {
    const uses = usesOf(point.name, this.#book.records);
    const question = element('p', { textContent: `${uses ?? ''} Delete ${point.name}?`.trim() });
    const confirm = button(`Delete ${point.name}`, () => this.#remove(point), { className: 'confirm' });
    item.replaceChildren(
      question,
      row(
        confirm,
        button('Keep it', () => this.#find()),
      ),
    );
    confirm.focus();
  }

  async #remove(point) {
    const refusal = await this.#actions.remove(point);
    this.#actions.say(refusal ?? `Deleted ${point.name}.`);
  }
}
