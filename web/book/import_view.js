// An imported file before anything of it is stored: how its lines are
// split and what each column means (both can be changed), its first rows
// with the coordinates the program would refuse marked, and every line
// that cannot be read, with its number and why. Only "Import" stores it,
// the whole list in one transaction.
import { kMeanings } from './columns.js';
import { button, choice, element, row } from './elements.js';

const kPreviewRows = 5;
const kSeparatorWords = { comma: 'comma', semicolon: 'semicolon', tab: 'tab', blanks: 'blanks' };

function cellOf(meaning, text) {
  const made = element('td', {}, [text]);
  made.dataset.meaning = meaning;
  return made;
}

export class ImportView {
  #panel;
  #actions;
  #section = null;

  // `actions`: separator(name), header(on), column(i, meaning), confirm(),
  // cancel().
  constructor(panel, actions) {
    this.#panel = panel;
    this.#actions = actions;
  }

  // `preview`: { file, separator, layout, rows, points, problems }.
  show(preview) {
    const heading = element('h3', { id: 'import-heading', textContent: `Import from ${preview.file}` });
    const section = element('section', { className: 'book-view' }, [
      heading,
      this.#summary(preview),
      this.#settings(preview),
      this.#table(preview),
      ...this.#problems(preview.problems),
      row(
        button(`Import ${preview.points.length} points`, () => this.#actions.confirm(), {
          id: 'import-confirm',
        }),
        button('Cancel', () => this.#actions.cancel(), { id: 'import-cancel' }),
      ),
    ]);
    section.setAttribute('aria-labelledby', heading.id);
    this.#section?.remove();
    this.#section = section;
    this.#panel.append(section);
    return section;
  }

  close() {
    this.#section?.remove();
    this.#section = null;
  }

  #summary({ points, problems }) {
    const lines = `${points.length} ${points.length === 1 ? 'point' : 'points'} to import`;
    const refused = problems.length === 0 ? '.' : `; ${problems.length} lines cannot be read (below).`;
    return element('p', { id: 'import-summary', textContent: `${lines}${refused}` });
  }

  #settings({ separator, layout }) {
    const split = choice('Columns separated by', kSeparatorWords, separator);
    split.id = 'import-separator';
    split.addEventListener('change', () => this.#actions.separator(split.value));
    const header = element('input', { type: 'checkbox', id: 'import-header', checked: layout.header });
    header.addEventListener('change', () => this.#actions.header(header.checked));
    const headerLabel = element('label', { htmlFor: header.id, className: 'inline' }, [
      header,
      ' The first line names the columns',
    ]);
    return row(element('label', { className: 'inline' }, ['Separated by ', split]), headerLabel);
  }

  #table({ layout, rows }) {
    const heads = layout.columns.map((meaning, i) => {
      const select = choice(`What column ${i + 1} holds`, kMeanings, meaning);
      select.addEventListener('change', () => this.#actions.column(i, select.value));
      return element('th', { scope: 'col' }, [select]);
    });
    const shown = (layout.header ? rows.slice(1) : rows).slice(0, kPreviewRows);
    const body = shown.map(({ line, fields }) =>
      element('tr', {}, [
        element('th', { scope: 'row', textContent: String(line) }),
        ...layout.columns.map((meaning, i) => cellOf(meaning, fields[i] ?? '')),
      ]),
    );
    const head = element('tr', {}, [element('th', { scope: 'col', textContent: 'line' }), ...heads]);
    const table = element('table', { id: 'import-preview' }, [
      element('caption', { textContent: `The first ${shown.length} rows` }),
      element('thead', {}, [head]),
      element('tbody', {}, body),
    ]);
    return element('div', { className: 'table-scroll', tabIndex: 0 }, [table]);
  }

  #problems(problems) {
    if (problems.length === 0) return [];
    const text = element('pre', { id: 'import-problems', textContent: problems.join('\n') });
    return [element('p', { textContent: 'These lines cannot be read and are not imported:' }), text];
  }

  // Marks the cells of the preview whose text the program does not read
  // as a number (`refused(text)` resolves to true for those).
  async markRefused(refused) {
    const cells = [...(this.#section?.querySelectorAll('td[data-meaning="x"], td[data-meaning="y"]') ?? [])];
    await Promise.all(
      cells.map(async (cell) => {
        if (!(await refused(cell.textContent))) return;
        cell.classList.add('refused');
        cell.append(element('span', { textContent: ' (the program reads no number here)' }));
      }),
    );
  }
}
