// Which points leave the phone, and how: the whole book, the points whose
// names begin with a given text, or today's; as a CSV file downloaded or
// shared, or as rows on the clipboard.
import { button, element, field, row } from './elements.js';
import { clipboardRowsOf, csvFileOf, sendFile } from './export.js';

// The day of `date` on the phone's own calendar, as YYYY-MM-DD: the day a
// surveyor calls today, which the time kept (in UTC) is not, east or west
// of Greenwich.
const localDay = (date) =>
  [date.getFullYear(), date.getMonth() + 1, date.getDate()].map((n) => String(n).padStart(2, '0')).join('-');
const today = () => localDay(new Date());
const isToday = (point) =>
  point.record.time !== undefined && localDay(new Date(point.record.time)) === today();

export class ExportView {
  #panel;
  #book;
  #say;
  #section = null;
  #filter = null;

  // `book` is the BookPoints; `say(words)` tells how it went.
  constructor(panel, book, say) {
    this.#panel = panel;
    this.#book = book;
    this.#say = say;
  }

  show() {
    const prefix = field('Only the points whose names begin with', { id: 'export-prefix' });
    const todayOnly = element('input', { type: 'checkbox', id: 'export-today' });
    const count = element('p', { id: 'export-count' });
    this.#filter = { prefix: prefix.input, today: todayOnly, count };
    for (const input of [prefix.input, todayOnly]) input.addEventListener('input', () => this.#count());
    const share = button('Share CSV', () => this.#send(true), { id: 'export-share' });
    share.hidden = !navigator.canShare?.({ files: [new File([''], 'a.csv', { type: 'text/csv' })] });
    const heading = element('h3', { id: 'export-heading', textContent: 'Export the book' });
    const section = element('section', { className: 'book-view' }, [
      heading,
      ...prefix.both,
      element('label', { htmlFor: todayOnly.id, className: 'inline' }, [todayOnly, " Only today's points"]),
      count,
      row(
        button('Download CSV', () => this.#send(false), { id: 'export-download' }),
        share,
      ),
      row(
        button('Copy rows', () => this.#copy(), { id: 'export-copy' }),
        button('Close', () => this.close(), { id: 'export-close' }),
      ),
    ]);
    section.setAttribute('aria-labelledby', heading.id);
    this.close();
    this.#section = section;
    this.#panel.append(section);
    this.#count();
    prefix.input.focus();
  }

  close() {
    this.#section?.remove();
    this.#section = null;
  }

  #chosen() {
    const prefix = this.#filter.prefix.value.trim();
    const todayOnly = this.#filter.today.checked;
    return this.#book.points.filter(
      (point) => point.name.startsWith(prefix) && (!todayOnly || isToday(point)),
    );
  }

  #count() {
    const n = this.#chosen().length;
    this.#filter.count.textContent = `${n} ${n === 1 ? 'point' : 'points'} chosen.`;
  }

  async #send(share) {
    const file = csvFileOf(this.#chosen(), `intersect-book-${today()}.csv`);
    const how = share ? await sendFile(file) : await sendFile(file, { download: true });
    const words = { shared: 'shared', downloaded: 'downloaded', cancelled: 'not sent' };
    this.#say(`${file.name}: ${words[how]}.`);
  }

  async #copy() {
    try {
      await navigator.clipboard.writeText(clipboardRowsOf(this.#chosen()));
      this.#say('The rows are on the clipboard, a header first, for a spreadsheet.');
    } catch {
      this.#say('This browser does not let the page copy.');
    }
  }
}
