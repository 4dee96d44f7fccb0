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

// A known point given by hand, as the book keeps it.
function knownRecord(point, id, time) {
  return { ...point, id, kind: 'known', time, names: [point.name] };
}

// Stores a point given or changed by hand; resolves to words of refusal,
// or null.
async function savePoint(store, point, id) {
  const holder = await store.holderOf(point.name);
  if (holder !== undefined && holder !== id) return `${point.name} is already a point of the book.`;
  const stored = await store.putAll([knownRecord(point, id, new Date().toISOString())]);
  return stored === null
    ? 'The point could not be stored: the storage is full or not allowed, or the name is taken.'
    : null;
}

// `deps`: store (the page's BookStore), elements ({ panel, input, list,
// more, open }), newIds(count), takesAsNumber(text), pick(as, point),
// say(words). Resolves once the book's points are read.
export async function openBook({ store, elements, newIds, takesAsNumber, pick, say }) {
  const picker = new Picker(elements, pick);
  const points = new BookPoints(store, () => picker.setIndex(points.index));
  await points.load();
  const importer = new Importer(elements.panel, {
    store,
    newIds,
    takenNames: () => points.names(),
    takesAsNumber,
    say,
  });
  const form = new PointForm(elements.panel, {
    save: (point) => savePoint(store, point, point.id ?? newIds(1)[0]),
    takesAsNumber,
    say,
  });
  const exporter = new ExportView(elements.panel, points, say);
  return {
    at: (question) => picker.at(question),
    typed: (text) => picker.typed(text),
    importFile: (file) => importer.choose(file),
    addPoint: () => form.show(),
    editPoint: (record) => form.show(record),
    exportBook: () => exporter.show(),
  };
}
