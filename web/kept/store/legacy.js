// The results that earlier builds kept in local storage ("intersect.kept",
// a JSON array of { id, time, answers, point } or { id, time, answers,
// report }), carried into the book: each point under the next free name,
// each report as it was, and whatever cannot be read kept aside as found.
// A tab of an earlier build may still be open and keep writing there, so
// the key is looked at on every start, and removed only when nothing was
// added to it since it was read.
import { terms } from '../page_terms.js';
import { randomId } from './random_id.js';
import { isAnswers, isObject, isText, isTime } from './records.js';

const kKey = 'intersect.kept';

function storage() {
  try {
    return globalThis.localStorage ?? null;
  } catch {
    // A browser that refuses the page its storage throws on the very access.
    return null;
  }
}

const isPoint = (point) => isObject(point) && isText(point.x) && isText(point.y);

function isLegacy(value) {
  if (!isObject(value)) return false;
  if (!Number.isFinite(value.id) || !isTime(value.time) || !isAnswers(value.answers)) return false;
  return value.point === undefined ? isText(value.report) : isPoint(value.point);
}

// What local storage holds: { text, records, unreadable }, or null.
export function readLegacy() {
  const text = storage()?.getItem(kKey) ?? null;
  if (text === null) return null;
  let values;
  try {
    values = JSON.parse(text);
  } catch {
    return { text, records: [], unreadable: [text] };
  }
  if (!Array.isArray(values)) return { text, records: [], unreadable: [values] };
  // Oldest first, so that the names given count up as the points were made.
  const records = values.filter(isLegacy).sort((a, b) => Date.parse(a.time) - Date.parse(b.time));
  return { text, records, unreadable: values.filter((value) => !isLegacy(value)) };
}

// The book's record for a legacy one; `name` is given to a point.
export function fromLegacy({ time, answers, point, report }, name) {
  const id = randomId();
  if (point === undefined) return { id, kind: 'report', time, answers, report };
  const [x, y] = [terms.coordinateOf(point.x), terms.coordinateOf(point.y)];
  const from = { A: null, B: null };
  const lines = { x: point.x, y: point.y };
  return {
    id,
    kind: 'computed',
    time,
    name,
    description: '',
    answers,
    point: lines,
    x,
    y,
    from,
    side: terms.sideOfP(answers),
    names: [name],
  };
}

// Removes the key once its records are in the book, unless a tab of an
// earlier build has written to it since `text` was read.
export function dropLegacy(text) {
  const kept = storage();
  if (kept?.getItem(kKey) === text) kept.removeItem(kKey);
}
