// The intersection in progress as the book sees it: the id it is kept
// under, the names of the points picked as A and B, the name and
// description of P, and, after a correction of a kept P, the point it
// would replace. A correction of a kept P makes a new point; it replaces
// the one before only when the user says it was a correction.
import { terms } from './page_terms.js';
import { randomId } from './store/random_id.js';
import { NamingView } from './views/naming_view.js';

const kNoPick = { A: null, B: null };

function freshState() {
  return {
    id: randomId(),
    from: { ...kNoPick },
    name: '',
    given: false,
    description: '',
    kept: null,
    corrects: null,
  };
}

export class CurrentPoint {
  #store;
  #view;
  #onStatus;
  #onChange;
  #state = freshState();

  // `actions`: use(as), sameBase(), onStatus(words), onChange() after any
  // change of the state (for the draft).
  constructor(store, elements, { use, sameBase, onStatus, onChange }) {
    this.#store = store;
    this.#onStatus = onStatus;
    this.#onChange = onChange;
    this.#view = new NamingView(elements, {
      named: (name) => this.#named(name),
      described: (text) => this.#described(text),
      use: (as) => use(this.pointAs(), as),
      sameBase,
      wasCorrection: () => this.#wasCorrection(),
    });
  }

  // What a draft keeps of it, and what restore() takes back.
  get state() {
    return structuredClone(this.#state);
  }

  // A P not kept yet gets an id of its own: a duplicated tab resumes the
  // same draft, and the two must not keep their points as one record.
  restore(state) {
    const fresh = freshState();
    this.#state = { ...fresh, ...state, id: (state.kept ?? null) === null ? fresh.id : state.id };
    this.#show();
  }

  get from() {
    return { ...this.#state.from };
  }

  // A new intersection, from the points picked already (`from`).
  start(from = kNoPick) {
    this.#state = { ...freshState(), from: { ...from } };
    this.#show();
    this.#offerName();
  }

  // A point of the book picked as `as`, or typed over (null).
  picked(as, name) {
    this.#state.from[as] = name;
    this.#show();
    this.#onChange();
  }

  // A correction of the answer to `question`: a kept P stays, and the
  // corrected intersection becomes a new point; a corrected coordinate of A
  // or B is no longer the point picked.
  corrected(question) {
    if (question <= 4) this.#state.from[question <= 2 ? 'A' : 'B'] = null;
    this.#show();
    if (this.#state.kept !== null) {
      const { from, description } = this.#state;
      this.#state = {
        ...freshState(),
        from,
        description,
        corrects: { id: this.#state.id, name: this.#state.kept },
      };
      this.#show();
      this.#offerName();
    }
    this.#onChange();
  }

  // P, as the program printed its lines: what can be done with P is
  // offered at once, before it is kept.
  reached(point) {
    Object.assign(this.#state, {
      reached: true,
      x: terms.coordinateOf(point.x),
      y: terms.coordinateOf(point.y),
    });
    this.#show();
  }

  // P as a point of the book: { name, x, y }.
  pointAs() {
    const { kept, name, x, y } = this.#state;
    return { name: kept ?? name, x, y };
  }

  // Keeps the outcome ({ point } or { report }, and whatever else the page
  // says of it, such as the side of AB) with the `answers` as typed.
  // Resolves to { name, replaced }: the name it is kept under ('' for a
  // report), and whether it took the place of what this intersection kept
  // before; or to null when it could not be stored.
  async keep({ point, report, ...more }, answers) {
    const { id, from, name, given } = this.#state;
    const time = new Date().toISOString();
    const record = point
      ? { ...more, ...this.#pointRecord(point), id, time, answers, from, name: given ? name : '' }
      : { ...more, id, kind: 'report', time, answers, report };
    const kept = await this.#store.keep(record);
    if (kept === null) return null;
    if (record.kind !== 'report') this.#keptAs(kept);
    return { name: kept.name, replaced: kept.replaced };
  }

  #pointRecord(point) {
    const [x, y] = [terms.coordinateOf(point.x), terms.coordinateOf(point.y)];
    return { kind: 'computed', point: { ...point }, x, y, description: this.#state.description };
  }

  #keptAs({ name, taken }) {
    Object.assign(this.#state, { kept: name, name });
    if (taken !== null) this.#onStatus(`${taken} is already a point of the book: P was kept as ${name}.`);
    this.#show();
    this.#onChange();
  }

  async #offerName() {
    const id = this.#state.id;
    const offered = await this.#store.offerName();
    if (this.#state.id !== id || this.#state.given) return;
    this.#state.name = offered;
    this.#show();
  }

  async #named(name) {
    const state = this.#state;
    if (name === '' || name === state.name) return this.#show();
    if (state.kept === null) {
      Object.assign(state, { name, given: true });
      return this.#onChange();
    }
    const renamed = await this.#store.modify(state.id, (record) => ({ ...record, name, names: [name] }));
    if (renamed !== null) Object.assign(state, { name, kept: name });
    else this.#onStatus(await this.#refusal(name));
    this.#show();
    return this.#onChange();
  }

  async #refusal(name) {
    const holder = await this.#store.holderOf(name);
    if (holder === undefined) return 'The new name could not be stored: the storage is full or not allowed.';
    return `${name} is already a point of the book. Choose another name.`;
  }

  async #described(text) {
    const state = this.#state;
    state.description = text;
    if (state.kept !== null)
      await this.#store.modify(state.id, (record) => ({ ...record, description: text }));
    this.#onChange();
  }

  // The corrected point takes the place of the one it corrects: its name,
  // and its id, so that it is the same point of the book.
  async #wasCorrection() {
    const state = this.#state;
    const { id: oldId, name: oldName } = state.corrects;
    const merged = await this.#store.change(['book', 'meta'], async (tx) => {
      const book = tx.objectStore('book');
      const record = await book.get(state.id);
      // Not kept, or deleted meanwhile: there is nothing to put in its place.
      if (record === undefined) throw new Error(`${state.id}: no such record`);
      await book.delete(state.id);
      await book.put({ ...record, id: oldId, name: oldName, names: [oldName] });
      // The name the correction took is free again, and offered next.
      const meta = tx.objectStore('meta');
      if ((await meta.get('lastName'))?.value === state.name)
        await meta.put({ key: 'lastName', value: oldName });
      return true;
    });
    if (merged === null) return this.#onStatus('The correction could not be stored.');
    Object.assign(state, { id: oldId, name: oldName, kept: oldName, corrects: null });
    this.#onStatus(`${oldName} corrected.`);
    this.#show();
    return this.#onChange();
  }

  #show() {
    const { name, description, from, reached, kept, corrects } = this.#state;
    this.#view.show(name, description, from);
    this.#view.showKept(reached ? (kept ?? name) : null, corrects?.name ?? null);
  }
}
