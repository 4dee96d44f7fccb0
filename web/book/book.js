// The field book's own bundle, fetched the first time the book is used
// (or once the page is idle, when the book holds points): the picker of
// points at A's and B's questions, the import of known points from a file,
// points given by hand, and the export. What it needs of the page's own
// bundle comes in as arguments, so that no module of the page is bundled
// twice.
import { BookPoints } from './book_points.js';
import { ExportView } from './export_view.js';
import { Importer } from './importer.js';
import { Picker } from './picker.js';
import { PointForm } from './point_form.js';
import { PointsView } from './points_view.js';

const kNewPoint = { name: '', x: '', y: '', height: '', description: '' };
const kUnstored = 'It could not be stored: the storage is full or not allowed, or the name is taken.';

// A known point given by hand, as the book keeps it.
function knownRecord(point, id, time) {
  return { ...point, id, kind: 'known', time, names: [point.name] };
}

// Why `name` cannot be given to a point of the record `id`, or null.
async function nameTaken(store, name, id) {
  const holder = await store.holderOf(name);
  return holder !== undefined && holder !== id ? `${name} is already a point of the book.` : null;
}

// Stores a point given by hand, or changes one (`id` then its record's):
// a change keeps the point's time and place in the book, and finds nothing
// to change where another tab has deleted it. Resolves to words of
// refusal, or null.
async function savePoint(store, point, id, { isNew }) {
  const taken = await nameTaken(store, point.name, id);
  if (taken !== null) return taken;
  const stored = isNew
    ? await store.putAll([knownRecord(point, id, new Date().toISOString())])
    : await store.modify(id, (record) => ({ ...record, ...point, names: [point.name] }));
  return stored === null ? kUnstored : null;
}

// The indices of a list's computed data once the point at `i` is gone.
function computedWithout(computed, i) {
  return Object.fromEntries(
    Object.entries(computed).flatMap(([key, data]) => {
      const j = Number(key);
      if (j === i) return [];
      return [[String(j > i ? j - 1 : j), data]];
    }),
  );
}

// The list `list` with its point `name` changed to `point`, or left out
// when `point` is null.
function changedList(list, name, point) {
  const i = list.names.indexOf(name);
  if (i < 0) throw new Error(`${name} is no longer in the list`);
  // The database holds names unique across records, not within a list.
  if (point !== null && point.name !== name && list.names.includes(point.name))
    throw new Error(`${point.name} is in the list already`);
  const keys = ['x', 'y', 'height', 'description'];
  const at = (values, value) => (point === null ? values.toSpliced(i, 1) : values.with(i, value));
  const columns = Object.fromEntries(keys.map((key) => [key, at(list.columns[key], point?.[key])]));
  const computed = point === null ? computedWithout(list.computed, i) : list.computed;
  return { ...list, names: at(list.names, point?.name), columns, computed };
}

// Changes (or, with null, removes) the point `name` of an imported list,
// in one transaction.
async function saveListPoint(store, list, name, point) {
  const renamed = point !== null && point.name !== name;
  const taken = renamed ? await nameTaken(store, point.name, null) : null;
  if (taken !== null) return taken;
  const stored = await store.modify(list.id, (record) => changedList(record, name, point));
  return stored === null ? kUnstored : null;
}

// `deps`: store (the page's BookStore), elements ({ panel, input, list,
// more, open }), newId(), takesAsNumber(text), pick(as, point),
// say(words). Resolves once the book's points are read.
export async function openBook({ store, elements, newId, takesAsNumber, pick, say }) {
  const picker = new Picker(elements, pick);
  // The views that show the points look again whenever they are read anew.
  const points = new BookPoints(store, () => {
    picker.setIndex(points.index);
    finder?.refresh();
  });
  let finder = null;
  await points.load();
  const importer = new Importer(elements.panel, {
    store,
    newId,
    takenNames: () => points.names(),
    takesAsNumber,
    say,
  });
  const form = new PointForm(elements.panel, { takesAsNumber, say });
  const edit = (point) =>
    point.kind === 'list'
      ? form.show(point, (changed) => saveListPoint(store, point.record, point.name, changed))
      : form.show(point, (changed) => savePoint(store, changed, point.id, { isNew: false }));
  finder = new PointsView(elements.panel, points, {
    edit,
    remove: (point) => saveListPoint(store, point.record, point.name, null),
    say,
  });
  const exporter = new ExportView(elements.panel, points, say);
  return {
    at: (question) => picker.at(question),
    typed: (text) => picker.typed(text),
    importFile: (file) => importer.choose(file),
    addPoint: () => form.show(kNewPoint, (point) => savePoint(store, point, newId(), { isNew: true })),
    editPoint: edit,
    findPoint: () => finder.show(),
    exportBook: () => exporter.show(),
  };
}
