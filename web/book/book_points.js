// Every point of the book, computed, given by hand and imported, as the
// picker and the export see them: { name, x, y, height, description, kind,
// record } with `record` the database's record that holds it. Read anew
// after each change to the book, in this tab or another.
import { PointIndex } from './point_index.js';

function listPoints(record) {
  const { names, columns, computed } = record;
  return names.map((name, i) => ({
    name,
    x: columns.x[i],
    y: columns.y[i],
    height: columns.height[i],
    description: columns.description[i],
    computed: computed[i],
    kind: 'list',
    record,
  }));
}

function pointsOf(record) {
  if (record.kind === 'list') return listPoints(record);
  if (record.kind === 'report') return [];
  const { name, x, y, description } = record;
  return [{ name, x, y, height: record.height ?? '', description, kind: record.kind, record }];
}

export class BookPoints {
  #store;
  #records = [];
  #points = [];
  #index = new PointIndex([]);
  #onLoad;
  #reads = 0;

  // `onLoad()` hears each time the points have been read anew.
  constructor(store, onLoad) {
    this.#store = store;
    this.#onLoad = onLoad;
    store.onChange(() => this.load());
  }

  // Reads the book anew; a read that an earlier one outlives is not
  // overwritten by it.
  async load() {
    const reading = ++this.#reads;
    const records = await this.#store.all();
    if (records === null || reading !== this.#reads) return;
    this.#records = records;
    this.#points = records.flatMap(pointsOf);
    this.#index = new PointIndex(this.#points);
    this.#onLoad();
  }

  get records() {
    return this.#records;
  }

  get points() {
    return this.#points;
  }

  get index() {
    return this.#index;
  }

  names() {
    return new Set(this.#points.map(({ name }) => name));
  }
}
