// Imports a file of known points: read in one pass, shown before anything
// is stored (ImportView), and stored as one list, in one transaction, when
// the user says so. The page marks the steps for anyone measuring them:
// "intersect-import-chosen" when a file is chosen, "intersect-import-shown"
// once its preview is there, "intersect-import-confirmed" at Import and
// "intersect-import-stored" once the list is stored.
import { guessColumns } from './columns.js';
import { guessSeparator, readRows } from './delimited_text.js';
import { ImportView } from './import_view.js';
import { columnsOf, knownPoints } from './known_points.js';

// The text of a file: UTF-8, as most software writes it now, else the
// Windows code page that older office software writes.
async function textOf(file) {
  const bytes = new Uint8Array(await file.arrayBuffer());
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return new TextDecoder('windows-1252').decode(bytes);
  }
}

export class Importer {
  #deps;
  #view;
  #preview = null;

  // `deps`: store, newId(), takenNames() (a Set), takesAsNumber(text),
  // say(words); `panel` is where the preview goes.
  constructor(panel, deps) {
    this.#deps = deps;
    this.#view = new ImportView(panel, {
      separator: (separator) => this.#read({ separator }),
      header: (header) => this.#derive({ ...this.#preview.layout, header }),
      column: (i, meaning) => this.#derive(this.#withColumn(i, meaning)),
      confirm: () => this.#store(),
      cancel: () => this.#close(),
    });
  }

  async choose(file) {
    performance.mark('intersect-import-chosen');
    const text = await textOf(file);
    this.#preview = { file: file.name, text };
    this.#read({ separator: guessSeparator(text) });
  }

  #read({ separator }) {
    const rows = readRows(this.#preview.text, separator);
    Object.assign(this.#preview, { separator, rows });
    this.#derive(guessColumns(rows[0]?.fields ?? []));
  }

  #withColumn(i, meaning) {
    const columns = [...this.#preview.layout.columns];
    columns[i] = meaning;
    return { ...this.#preview.layout, columns };
  }

  #derive(layout) {
    const { rows, separator } = this.#preview;
    const found = knownPoints(rows, layout, {
      taken: this.#deps.takenNames(),
      blanks: separator === 'blanks',
    });
    Object.assign(this.#preview, { layout, ...found });
    const shown = this.#view.show(this.#preview);
    performance.mark('intersect-import-shown');
    shown.querySelector('select').focus();
    this.#view.markRefused(async (text) => !(await this.#deps.takesAsNumber(text))).catch(() => {});
  }

  async #store() {
    performance.mark('intersect-import-confirmed');
    const { file, points } = this.#preview;
    const list = {
      id: this.#deps.newId(),
      kind: 'list',
      time: new Date().toISOString(),
      file,
      ...columnsOf(points),
    };
    const stored = await this.#deps.store.putAll([list]);
    performance.mark('intersect-import-stored');
    if (stored === null) {
      this.#deps.say(
        'The points could not be stored: the storage is full or not allowed, or another tab has just given one of their names.',
      );
      return;
    }
    this.#close();
    this.#deps.say(`${points.length} points imported from ${file}.`);
  }

  #close() {
    this.#view.close();
    this.#preview = null;
  }
}
