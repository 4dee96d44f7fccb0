// The finished computations kept on this device, in the browser's local
// storage, newest first: each the six answers as typed and P's lines as
// printed, or the report that ended it. Nothing leaves the device. A
// correction's result replaces the one of the same intersection. Where the
// storage is full or refused, keeping fails and says so; the page goes on.
const kKey = 'intersect.kept';

function storage() {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    // A browser that refuses the page its storage throws on the very access.
    return null;
  }
}

// The storage is reached on first use only: its first access costs a
// browser milliseconds that the page's start can do without.
export class KeptResults {
  #reached = false;
  #storageOrNull = null;

  get #storage() {
    if (!this.#reached) {
      this.#storageOrNull = storage();
      this.#reached = true;
    }
    return this.#storageOrNull;
  }

  // [{ id, time, answers, point } or { id, time, answers, report }]
  list() {
    try {
      const kept = JSON.parse(this.#storage?.getItem(kKey) ?? '[]');
      return Array.isArray(kept) ? kept : [];
    } catch {
      return [];
    }
  }

  // Keeps `record` in place of one with its id; false when it could not.
  keep(record) {
    return this.#write([record, ...this.list().filter(({ id }) => id !== record.id)]);
  }

  remove(id) {
    return this.#write(this.list().filter((record) => record.id !== id));
  }

  clear() {
    return this.#write([]);
  }

  #write(records) {
    try {
      this.#storage.setItem(kKey, JSON.stringify(records));
      return true;
    } catch {
      return false;
    }
  }
}
