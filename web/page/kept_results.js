// The finished computations kept on this device, in the browser's local
// storage, newest first: each the six answers as typed and P's lines as
// printed, or the report that ended it. Nothing leaves the device. A
// correction's result replaces the one of the same intersection. Where the
// storage is full or refused, keeping fails and says so; the page goes on.
import { kAnswers } from './dialogue.js';

const kKey = 'intersect.kept';

function storage() {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    // A browser that refuses the page its storage throws on the very access.
    return null;
  }
}

const isText = (value) => typeof value === 'string';
const isObject = (value) => typeof value === 'object' && value !== null;
const isTime = (value) => isText(value) && !Number.isNaN(Date.parse(value));
const isAnswers = (value) =>
  Array.isArray(value) &&
  value.length === kAnswers.length &&
  value.every((answer) => answer === null || isText(answer));
const isOutcome = ({ point, report }) =>
  point === undefined ? isText(report) : isObject(point) && isText(point.x) && isText(point.y);

// Whether a stored value is a record this page can show. The storage is
// the browser's, outside the page's hands: another build, or a person with
// the browser's tools, may have left something else there, which is passed
// over rather than allowed to break the page.
const isRecord = (value) =>
  isObject(value) &&
  Number.isFinite(value.id) &&
  isTime(value.time) &&
  isAnswers(value.answers) &&
  isOutcome(value);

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
      return Array.isArray(kept) ? kept.filter(isRecord) : [];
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
