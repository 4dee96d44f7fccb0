// The book as it leaves the phone for the office: one row a point, with a
// header, as RFC 4180 CSV in UTF-8 (with a byte order mark, without which
// a spreadsheet on Windows reads the file in its own code page and garbles
// every letter beyond ASCII, such as the dash of "A–P" in a description),
// downloaded or shared where the browser shares files; or as rows for a
// spreadsheet on the clipboard. Each row: the name; X and Y as the program
// printed them (a known point's as imported or typed); height and
// description; and for a computed point the names of A and B, their
// coordinates and the two lengths as typed, the side, the time. Reports
// have no point and stay in the book.
import { kComputedHeader, kExportHeader } from './columns.js';
import { csvOf, tabbedOf } from './delimited_text.js';

const kHeader = [...kExportHeader, ...kComputedHeader];
const kBom = '\uFEFF';

// The side of AB that P lies on, as the page kept it with P ("left" or
// "right", seen from A towards B); empty where it was not kept.
const sideOf = (record) => (typeof record.side === 'string' ? record.side : '');

function computedCells(record) {
  const [xA, yA, xB, yB, ap, bp] = record.answers.map((answer) => answer ?? '');
  const { A, B } = record.from;
  return [A ?? '', xA, yA, B ?? '', xB, yB, ap, bp, sideOf(record), record.time];
}

// A point's row; a known point that came from an exported computed one
// gives back the data it came with.
function rowOf(point) {
  const own = [point.name, point.x, point.y, point.height, point.description];
  if (point.kind === 'computed') return [...own, ...computedCells(point.record)];
  const data = point.computed ?? {};
  return [...own, ...kComputedHeader.map((name) => data[name.toLowerCase()] ?? '')];
}

// The rows of `points`, the header first, in the order of their names.
export function rowsOf(points) {
  const sorted = [...points].sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  return [kHeader, ...sorted.map(rowOf)];
}

export const csvFileOf = (points, name) =>
  new File([kBom + csvOf(rowsOf(points))], name, { type: 'text/csv;charset=utf-8' });

export const clipboardRowsOf = (points) => tabbedOf(rowsOf(points));

// Shares the file where the browser shares files, unless `download` is
// asked for, else downloads it; resolves to how it went: "shared",
// "downloaded" or "cancelled".
export async function sendFile(file, { download = false } = {}) {
  if (!download && navigator.canShare?.({ files: [file] })) {
    try {
      await navigator.share({ files: [file], title: file.name });
      return 'shared';
    } catch (error) {
      if (error.name === 'AbortError') return 'cancelled';
    }
  }
  const link = Object.assign(document.createElement('a'), {
    href: URL.createObjectURL(file),
    download: file.name,
  });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60_000);
  return 'downloaded';
}
