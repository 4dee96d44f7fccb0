// The field book on this device: the intersections kept, the points known
// and what could not be read, in the browser's IndexedDB (database.js). Each change is one transaction, so
// that another tab can never come between its read and its write; the
// names of points are held unique by the database itself. Each change is
// told to the other tabs of the page (BroadcastChannel), which then show it
// too. Where the storage is full or refused, a change resolves to false and
// nothing kept before is touched; the page goes on computing.
import { openDatabase } from './database.js';
import { dropLegacy, fromLegacy, readLegacy } from './legacy.js';
import { freeName } from './point_names.js';
import { isRecord } from './records.js';

const kChannel = 'intersect-book';
const kShownKinds = ['computed', 'report', 'known'];

// The next free name after the last one given, within transaction `tx`.
async function offeredName(tx) {
  const last = (await tx.objectStore('meta').get('lastName'))?.value ?? '';
  const names = tx.objectStore('book').index('names');
  return freeName(last, async (name) => (await names.getKey(name)) !== undefined);
}

// Moves the records that this page cannot read from the book to the
// records kept aside, in one transaction; resolves to those it can read.
// Each is read again inside the transaction: another read of this tab or
// another may have moved it meanwhile, or a tab put a record it can read
// under its id, and neither is to be moved twice or lost.
async function readable(db, records) {
  const unreadable = records.filter((record) => !isRecord(record));
  if (unreadable.length === 0) return records;
  const tx = db.transaction(['book', 'aside'], 'readwrite');
  const time = new Date().toISOString();
  const book = tx.objectStore('book');
  const moves = unreadable.map(async ({ id }) => {
    const value = await book.get(id);
    if (value === undefined || isRecord(value)) return;
    await Promise.all([tx.objectStore('aside').add({ found: 'in the book', time, value }), book.delete(id)]);
  });
  await Promise.all([...moves, tx.done]);
  return records.filter(isRecord);
}

// What earlier builds kept in local storage, carried into the book in one
// transaction: the points named as they come, what cannot be read aside.
// Two tabs of this build may read the key before either removes it (a
// session restored), and a tab of an earlier build may add to it; so the
// book remembers which of its entries it has carried (as their JSON: the
// old ids are times, which two tabs can share), and carries each once.
async function migrateLegacy(db) {
  const legacy = readLegacy();
  if (legacy === null) return;
  const tx = db.transaction(['book', 'aside', 'meta'], 'readwrite');
  const meta = tx.objectStore('meta');
  const carried = new Set((await meta.get('legacyCarried'))?.value ?? []);
  const fresh = (values) => values.filter((value) => !carried.has(JSON.stringify(value)));
  const [records, unreadable] = [fresh(legacy.records), fresh(legacy.unreadable)];
  const time = new Date().toISOString();
  const writes = unreadable.map((value) =>
    tx.objectStore('aside').add({ found: 'in local storage', time, value }),
  );
  const now = [...records, ...unreadable].map((value) => JSON.stringify(value));
  writes.push(meta.put({ key: 'legacyCarried', value: [...carried, ...now] }));
  for (const old of records) {
    const name = old.point === undefined ? '' : await offeredName(tx);
    if (name !== '') writes.push(tx.objectStore('meta').put({ key: 'lastName', value: name }));
    writes.push(tx.objectStore('book').add(fromLegacy(old, name)));
  }
  await Promise.all([...writes, tx.done]);
  dropLegacy(legacy.text);
}

// Runs `change(tx)` in a read-write transaction on `stores`, and resolves
// to what it returned, or to null when the transaction did not commit.
async function inTransaction(db, stores, change) {
  const tx = db.transaction(stores, 'readwrite');
  try {
    const result = await change(tx);
    await tx.done;
    return result;
  } catch {
    // Full, refused, or a name taken meanwhile: nothing of it was stored.
    try {
      tx.abort();
    } catch {
      // It has ended already, by the error itself.
    }
    await tx.done.catch(() => {});
    return null;
  }
}

export class BookStore {
  #opened = null;
  #channel = null;
  #listeners = new Set();
  #closedReason = null;

  // Resolves to the database, opened and migrated on first use only: its
  // first access costs milliseconds that the page's start does without.
  #db() {
    this.#opened ??= this.#open();
    return this.#opened;
  }

  async #open() {
    try {
      const db = await openDatabase((reason) => this.#closed(reason));
      await migrateLegacy(db).catch(() => {});
      this.#listen();
      return db;
    } catch (error) {
      this.#opened = null;
      throw error;
    }
  }

  #closed(reason) {
    this.#closedReason = reason;
    this.#opened = null;
    this.#tell();
  }

  // Why the book cannot be reached, if it cannot: "newer" when a newer
  // build of the page has taken it over.
  get closedReason() {
    return this.#closedReason;
  }

  #listen() {
    if (typeof BroadcastChannel !== 'function' || this.#channel !== null) return;
    this.#channel = new BroadcastChannel(kChannel);
    this.#channel.addEventListener('message', () => this.#tell());
  }

  // `listener()` hears of every change to the book, this tab's or another's.
  onChange(listener) {
    this.#listeners.add(listener);
  }

  #tell() {
    for (const listener of this.#listeners) listener();
  }

  #changed() {
    this.#channel?.postMessage('changed');
    this.#tell();
  }

  // Runs `change(tx)` in one transaction; null when it was not stored.
  async change(stores, change) {
    let db;
    try {
      db = await this.#db();
    } catch {
      return null;
    }
    const result = await inTransaction(db, stores, change);
    if (result !== null) this.#changed();
    return result;
  }

  // { records, names, aside }: the records the kept list shows
  // (intersections and points given by hand; imported lists are the book's
  // to read), the number of point names in the whole book, and of records
  // kept aside. Null when the book cannot be reached.
  async shown() {
    try {
      const db = await this.#db();
      const byKind = await Promise.all(kShownKinds.map((kind) => db.getAllFromIndex('book', 'kind', kind)));
      const records = await readable(db, byKind.flat());
      const [names, aside] = await Promise.all([db.countFromIndex('book', 'names'), db.count('aside')]);
      return { records, names, aside };
    } catch {
      return null;
    }
  }

  // Every record of the book, the imported lists too; null as shown().
  async all() {
    try {
      const db = await this.#db();
      return await readable(db, await db.getAll('book'));
    } catch {
      return null;
    }
  }

  // The name the next point would get, or '' when the book cannot say.
  async offerName() {
    try {
      const db = await this.#db();
      return await offeredName(db.transaction(['book', 'meta']));
    } catch {
      return '';
    }
  }

  // Keeps `record` (a computed point or a report) in place of the one with
  // its id, whose name and description it takes over. A point without a
  // name, or whose name another point has, gets the next free one.
  // Resolves to { name, taken, replaced } (the name refused, or null;
  // whether it replaced another result of its id), or to null when it could
  // not be stored.
  keep(record) {
    return this.change(['book', 'meta'], async (tx) => {
      const book = tx.objectStore('book');
      const before = await book.get(record.id);
      // A run replayed to the same result (a reload with a correction under
      // way) replaces nothing the user would call a change.
      const outcome = (kept) => JSON.stringify(kept.point ?? kept.report);
      const replaced = before !== undefined && outcome(before) !== outcome(record);
      // A description typed before P was kept comes with the record.
      const description = before?.description ?? record.description ?? '';
      const kept = { ...record, name: before?.name ?? record.name, description };
      if (record.kind !== 'computed') {
        await book.put(record);
        return { name: '', taken: null, replaced };
      }
      return { ...(await this.#putNamed(tx, kept)), replaced };
    });
  }

  async #putNamed(tx, record) {
    const book = tx.objectStore('book');
    const holder = record.name ? await book.index('names').getKey(record.name) : undefined;
    const free = holder === undefined || holder === record.id;
    const name = free && record.name ? record.name : await offeredName(tx);
    await Promise.all([
      tx.objectStore('meta').put({ key: 'lastName', value: name }),
      book.put({ ...record, name, names: [name] }),
    ]);
    return { name, taken: free ? null : record.name };
  }

  // Removes the records of `ids`; resolves to them as they were (for an
  // undo), or to null.
  remove(ids) {
    return this.change(['book'], async (tx) => {
      const book = tx.objectStore('book');
      const removed = (await Promise.all(ids.map((id) => book.get(id)))).filter(Boolean);
      await Promise.all(ids.map((id) => book.delete(id)));
      return removed;
    });
  }

  // Removes every record of the book; resolves to them (for an undo), or
  // to null. What was kept aside stays.
  removeAll() {
    return this.change(['book'], async (tx) => {
      const book = tx.objectStore('book');
      const removed = await book.getAll();
      await book.clear();
      return removed;
    });
  }

  // Puts `records` back or in, all or none: an undo, an import.
  putAll(records) {
    return this.change(['book'], async (tx) => {
      const book = tx.objectStore('book');
      await Promise.all(records.map((record) => book.put(record)));
      return true;
    });
  }

  // Changes the record of `id` in one transaction: `edit(record)` returns
  // the record to put in its place, or throws to leave it be.
  modify(id, edit) {
    return this.change(['book'], async (tx) => {
      const book = tx.objectStore('book');
      const record = await book.get(id);
      if (record === undefined) throw new Error(`${id}: no such record`);
      const changed = edit(record);
      await book.put(changed);
      return changed;
    });
  }

  // The id of the record holding the point `name`, or undefined.
  async holderOf(name) {
    try {
      return await (await this.#db()).getKeyFromIndex('book', 'names', name);
    } catch {
      return undefined;
    }
  }
}
