// The records of the field book as the database keeps them, and whether a
// stored value is one this page can read. The database is the browser's,
// outside the page's hands: a later build, or a person with the browser's
// tools, may leave something else there, which is kept aside, never
// allowed to break the page and never deleted.
//   computed  { id, kind, time, name, description, answers, point, x, y, from, names }
//             an intersection that reached P: the six answers as typed,
//             P's lines as printed and their digits, the names of the
//             points picked as A and B (or null)
//   report    { id, kind, time, answers, report }: one that ended with a report
//   known     { id, kind, time, name, description, x, y, height, names }: a
//             point given by hand, its coordinates the text as typed
//   list      { id, kind, time, file, names, columns: { x, y, height, description }, computed }:
//             the known points of one imported file, kept as one record of
//             columns (an array of texts each, a point's at the same index
//             in all), so that ten thousand of them are one quick write;
//             `computed` holds, by index, the data a point exported from a
//             computed one came back with ({ a, "a x", ..., time })
// `names` holds the record's point names for the database's index, which
// keeps each name once in the whole book.
import { terms } from '../page_terms.js';

export const isText = (value) => typeof value === 'string';
export const isObject = (value) => typeof value === 'object' && value !== null;
export const isTime = (value) => isText(value) && !Number.isNaN(Date.parse(value));
export const isAnswers = (value) =>
  Array.isArray(value) &&
  value.length === terms.kAnswers.length &&
  value.every((a) => a === null || isText(a));
const isNameOrNull = (value) => value === null || isText(value);
const isFrom = (value) => isObject(value) && isNameOrNull(value.A) && isNameOrNull(value.B);
const isNames = (value, wanted) =>
  Array.isArray(value) && value.length === wanted.length && value.every((n, i) => n === wanted[i]);

const isKnown = (r) => [r.name, r.x, r.y, r.height, r.description].every(isText) && r.name !== '';
const isTexts = (value, length) => Array.isArray(value) && value.length === length && value.every(isText);
const isData = (value) => isObject(value) && Object.values(value).every(isText);

function isList({ file, names, columns, computed }) {
  if (!isText(file) || !isTexts(names, names?.length) || !isObject(columns) || !isObject(computed))
    return false;
  const sameLength = ['x', 'y', 'height', 'description'].every((key) => isTexts(columns[key], names.length));
  return sameLength && names.every((name) => name !== '') && Object.values(computed).every(isData);
}

const kShapes = {
  computed: (r) =>
    isAnswers(r.answers) &&
    isObject(r.point) &&
    [r.point.x, r.point.y, r.x, r.y, r.name, r.description].every(isText) &&
    isFrom(r.from) &&
    isNames(r.names, [r.name]),
  report: (r) => isAnswers(r.answers) && isText(r.report),
  known: (r) => isKnown(r) && isNames(r.names, [r.name]),
  list: isList,
};

// Whether `value` is a record of the book that this page can show.
export function isRecord(value) {
  if (!isObject(value) || !isText(value.id) || !isTime(value.time)) return false;
  return Object.hasOwn(kShapes, value.kind) && kShapes[value.kind](value);
}
