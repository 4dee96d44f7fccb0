// The field book as the page shows it at once: the intersections kept and
// the points given by hand, newest first, each with its name, its
// description, P's lines as printed (or the report's words), A, B and the
// lengths as typed with the names of the points picked, and its buttons:
// Use as A, Use as B, Delete. Beside them the count of imported points, of
// records kept aside, and a line for Undo or a question before a delete.
import { terms } from '../page_terms.js';

// Made when first needed: a date format costs a browser milliseconds to
// make, which the page's start can do without.
let dateFormat = null;
const formatWhen = (date) => {
  dateFormat ??= new Intl.DateTimeFormat(undefined, { dateStyle: 'medium', timeStyle: 'short' });
  return dateFormat.format(date);
};

const named = (name) => (name ? `${name} ` : '');

// "A K1 (1000, 2000) · B (1080, 2020) · A–P 50.25 · B–P 60.5 · left of AB":
// the lengths as typed, and for a computed point the side of AB it lies
// on, which tells P from the other point P′ of the same lengths.
function inputsOf({ answers, from, side }) {
  const [xA, yA, xB, yB, ap, bp] = terms.kAnswers.map((_, i) => answers[i] ?? '–');
  const [a, b] = [named(from?.A), named(from?.B)];
  const where = side ? ` · ${side} of AB` : '';
  return `A ${a}(${xA}, ${yA}) · B ${b}(${xB}, ${yB}) · A–P ${ap} · B–P ${bp}${where}`;
}

function paragraph(className, text) {
  const element = document.createElement('p');
  element.className = className;
  element.textContent = text;
  return element;
}

function button(text, label, onClick) {
  const element = document.createElement('button');
  element.type = 'button';
  element.textContent = text;
  element.setAttribute('aria-label', `${text}: ${label}`);
  element.addEventListener('click', onClick);
  return element;
}

function when(record) {
  const element = document.createElement('time');
  element.dateTime = record.time;
  element.textContent = formatWhen(new Date(record.time));
  return element;
}

// What a record says of itself, by its kind.
function lines(record) {
  const title = [record.name, record.description].filter(Boolean).join(' · ');
  if (record.kind === 'report') {
    const words = record.report.split('\r\n').filter(Boolean).join(' ');
    return [paragraph('kept-report', words), paragraph('kept-inputs', inputsOf(record))];
  }
  if (record.kind === 'known') {
    return [paragraph('kept-name', title), paragraph('kept-point', `X ${record.x}  Y ${record.y}`)];
  }
  const point = paragraph('kept-point', `P: ${record.point.x}, ${record.point.y}`);
  return [paragraph('kept-name', title), point, paragraph('kept-inputs', inputsOf(record))];
}

export class KeptView {
  #elements;
  #actions;

  // `actions`: use(record, 'A' | 'B'), edit(record), remove(record), removeAll(),
  // confirm(), cancel() and undo().
  constructor(elements, actions) {
    this.#elements = elements;
    this.#actions = actions;
    elements.deleteAll.addEventListener('click', () => actions.removeAll());
    elements.confirm.addEventListener('click', () => actions.confirm());
    elements.cancel.addEventListener('click', () => actions.cancel());
    elements.undo.addEventListener('click', () => actions.undo());
  }

  // The records shown, newest first, and `imported`, the number of points
  // in imported lists, and `aside`, of records kept aside.
  show(records, { imported, aside }) {
    const { list, deleteAll, empty } = this.#elements;
    list.replaceChildren(...records.map((record) => this.#item(record)));
    deleteAll.hidden = records.length === 0 && imported === 0;
    empty.hidden = records.length !== 0 || imported !== 0;
    this.#showCounts(imported, aside);
  }

  #showCounts(imported, aside) {
    const { imports, aside: asideLine } = this.#elements;
    imports.hidden = imported === 0;
    imports.textContent = `${imported} known ${imported === 1 ? 'point' : 'points'} imported from files.`;
    asideLine.hidden = aside === 0;
    asideLine.textContent =
      `${aside} ${aside === 1 ? 'record' : 'records'} found in this device's storage could not be read ` +
      'by this version of the page. They are kept aside, untouched, for a later version.';
  }

  // Says `words` on the book's line for what just happened (stored or
  // not, deleted, put back).
  say(words) {
    this.#elements.failure.textContent = words;
  }

  // Asks before a delete: `words`, with the button that confirms it
  // labelled `confirmText`; or, with null, asks nothing.
  ask(words, confirmText) {
    const { question, questionText, confirm } = this.#elements;
    question.hidden = words === null;
    if (words === null) return;
    questionText.textContent = words;
    confirm.textContent = confirmText;
    confirm.focus();
  }

  // Offers Undo for what `words` say was done; null offers nothing.
  offerUndo(words) {
    const { undoLine, undoText, undo } = this.#elements;
    undoLine.hidden = words === null;
    if (words === null) return;
    undoText.textContent = words;
    undo.focus();
  }

  #item(record) {
    const item = document.createElement('li');
    const label = record.name || formatWhen(new Date(record.time));
    const row = document.createElement('div');
    row.className = 'row';
    if (record.kind !== 'report') {
      row.append(
        button('Use as A', label, () => this.#actions.use(record, 'A')),
        button('Use as B', label, () => this.#actions.use(record, 'B')),
      );
    }
    if (record.kind === 'known') row.append(button('Edit', label, () => this.#actions.edit(record)));
    row.append(button('Delete', label, () => this.#actions.remove(record)));
    item.append(when(record), ...lines(record), row);
    return item;
  }
}
