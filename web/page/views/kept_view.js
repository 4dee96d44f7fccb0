// The list of kept results, newest first: when, A, B and the lengths as
// typed, and P or the report's first two lines; each with Delete, and one
// Delete all.
import { kAnswers } from '../dialogue.js';

// Made when first needed: a date format costs a browser milliseconds to
// make, which the page's start can do without.
let dateFormat = null;
const formatWhen = (date) => {
  dateFormat ??= new Intl.DateTimeFormat(undefined, { dateStyle: 'medium', timeStyle: 'short' });
  return dateFormat.format(date);
};

// "A (1000, 2000) · B (1080, 2020) · A–P 50.25 · B–P 60.5"
function inputsOf(answers) {
  const [xA, yA, xB, yB, ap, bp] = kAnswers.map((_, i) => answers[i] ?? '–');
  return `A (${xA}, ${yA}) · B (${xB}, ${yB}) · A–P ${ap} · B–P ${bp}`;
}

function outcomeOf(record) {
  if (record.point) return `P: ${record.point.x}, ${record.point.y}`;
  return record.report.split('\r\n').filter(Boolean).join(' ');
}

export class KeptView {
  #elements;
  #onDelete;

  // `onDelete(id)` hears Delete, with null for Delete all.
  constructor(elements, onDelete) {
    this.#elements = elements;
    this.#onDelete = onDelete;
    elements.deleteAll.addEventListener('click', () => onDelete(null));
  }

  // The records kept; `stored` false says that the last change could not
  // be stored.
  show(records, stored) {
    const { list, deleteAll, empty, failure } = this.#elements;
    list.replaceChildren(...records.map((record) => this.#item(record)));
    deleteAll.hidden = records.length === 0;
    empty.hidden = records.length !== 0;
    failure.textContent = stored
      ? ''
      : 'This could not be stored on this device: its storage is full or not allowed. The page goes on computing.';
  }

  #item(record) {
    const item = document.createElement('li');
    const when = document.createElement('time');
    when.dateTime = record.time;
    when.textContent = formatWhen(new Date(record.time));
    const outcome = document.createElement('p');
    outcome.className = record.point ? 'kept-point' : 'kept-report';
    outcome.textContent = outcomeOf(record);
    const inputs = document.createElement('p');
    inputs.textContent = inputsOf(record.answers);
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.textContent = 'Delete';
    remove.setAttribute('aria-label', `Delete ${when.textContent}`);
    remove.addEventListener('click', () => this.#onDelete(record.id));
    item.append(when, outcome, inputs, remove);
    return item;
  }
}
