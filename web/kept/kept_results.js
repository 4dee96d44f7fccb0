// The book's list as the page shows it (KeptView), kept in step with the
// database: after each change of this tab or another, the list is read
// again. A delete is undone with one tap; one that takes a point used as A
// or B of a kept intersection, or the whole book, is asked about first.
import { KeptView } from './views/kept_view.js';

const newestFirst = (a, b) => Date.parse(b.time) - Date.parse(a.time);
const kUnstored =
  'This could not be stored on this device: its storage is full or not allowed. The page goes on computing.';

// "P7 is A of P8 and B of P9."
function usesOf(record, records) {
  const uses = records.flatMap((other) =>
    other.kind !== 'computed' || other.id === record.id
      ? []
      : ['A', 'B'].filter((as) => other.from[as] === record.name).map((as) => `${as} of ${other.name}`),
  );
  return uses.length === 0 ? null : `${record.name} is ${uses.join(' and ')}.`;
}

const kNewer =
  'A newer version of this page is open in another tab, and keeps the book now: reload this tab to keep results again.';

export class KeptResults {
  #store;
  #view;
  #records = [];
  #asked = null;
  #removed = null;
  // Counts the reads, so that an earlier one that ends last is not shown.
  #reads = 0;

  // `use(record, 'A' | 'B')` starts an intersection from a kept point;
  // `edit(record)` changes a point given by hand.
  constructor(store, elements, { use, edit }) {
    this.#store = store;
    this.#view = new KeptView(elements, {
      use,
      edit,
      remove: (record) => this.#askRemove(record),
      removeAll: () => this.#askRemoveAll(),
      confirm: () => this.#confirm(),
      cancel: () => this.#ask(null),
      undo: () => this.#undo(),
    });
    store.onChange(() => this.refresh());
  }

  // The records shown: intersections and points given by hand.
  get records() {
    return this.#records;
  }

  // Reads the book anew; resolves to the number of its points.
  async refresh() {
    const reading = ++this.#reads;
    const shown = await this.#store.shown();
    if (reading !== this.#reads) return shown?.names ?? 0;
    if (shown === null) {
      this.#view.say(this.#store.closedReason === 'newer' ? kNewer : kUnstored);
      return 0;
    }
    this.#records = shown.records.sort(newestFirst);
    const ownNames = this.#records.filter((record) => record.kind !== 'report').length;
    this.#view.show(this.#records, { imported: shown.names - ownNames, aside: shown.aside });
    return shown.names;
  }

  // Says `words` on the book's line.
  say(words) {
    this.#view.say(words);
  }

  // Says whether the last change was stored.
  stored(done) {
    this.#view.say(done ? '' : kUnstored);
  }

  #askRemove(record) {
    const label = record.name || 'this result';
    const uses = record.name ? usesOf(record, this.#records) : null;
    const remove = () => this.#remove(this.#store.remove([record.id]), `Deleted ${label}.`);
    if (uses === null) return remove();
    return this.#ask({ words: `${uses} Delete it all the same?`, confirmText: `Delete ${label}`, remove });
  }

  #askRemoveAll() {
    this.#ask({
      words: 'Delete the whole book: every result and every point, imported ones too?',
      confirmText: 'Delete all',
      remove: () => this.#remove(this.#store.removeAll(), 'Deleted the whole book.'),
    });
  }

  #ask(asked) {
    this.#asked = asked;
    this.#view.ask(asked?.words ?? null, asked?.confirmText);
  }

  #confirm() {
    const asked = this.#asked;
    this.#ask(null);
    return asked?.remove();
  }

  async #remove(removing, words) {
    const removed = await removing;
    this.stored(removed !== null);
    if (removed === null) return;
    this.#removed = removed;
    this.#view.offerUndo(words);
  }

  async #undo() {
    const removed = this.#removed;
    this.#removed = null;
    this.#view.offerUndo(null);
    if (removed === null) return;
    const done = await this.#store.putAll(removed);
    this.#view.say(
      done ? 'Put back.' : 'It could not be put back: the storage refused it, or a name is taken.',
    );
  }
}
