// Text of rows and columns, as field and office software writes lists of
// points: RFC 4180 CSV (quoted fields, doubled quotes, line breaks inside
// quotes) with a comma, a semicolon or a tab between fields, read and
// written by the papaparse library; or columns separated by blanks, as
// many field books and older programs write them, split here.
import Papa from 'papaparse';

export const kSeparators = { tab: '\t', semicolon: ';', comma: ',', blanks: ' ' };

// The separator that the first line uses, outside quotes: a tab, else a
// semicolon (the comma may then be a decimal comma), else a comma, else
// blanks. One line, the header where there is one: a later line may hold
// any of them in a description ("fence; corner" in a file of commas).
//   "1001;5000,25;3000,1" -> "semicolon"     "K1 100.0 200.0" -> "blanks"
export function guessSeparator(text) {
  const first = text.split(/\r\n|\r|\n/).find((line) => line.trim() !== '') ?? '';
  const unquoted = first.replace(/"[^"]*"/g, '');
  for (const name of ['tab', 'semicolon', 'comma']) {
    if (unquoted.includes(kSeparators[name])) return name;
  }
  return 'blanks';
}

// A line break inside a quoted field is a line of the file too.
const breaksIn = (fields) =>
  fields.reduce((sum, field) => sum + (field.match(/\r\n|\r|\n/g)?.length ?? 0), 0);

function delimitedRows(text, delimiter) {
  const { data } = Papa.parse(text, { delimiter, skipEmptyLines: false });
  let line = 1;
  const rows = [];
  for (const fields of data) {
    rows.push({ line, fields });
    line += 1 + breaksIn(fields);
  }
  return rows;
}

function blankRows(text) {
  return text.split(/\r\n|\r|\n/).map((line, i) => ({ line: i + 1, fields: line.trim().split(/[ \t]+/) }));
}

// [{ line, fields }]: each row of `text` with the number of the line of
// the file it starts on, counted from 1; empty lines are left out.
//   ("a,b\r\n\r\n\"c\nd\",e", "comma") -> [{ line: 1, fields: ["a", "b"] }, { line: 3, fields: ["c\nd", "e"] }]
export function readRows(text, separator) {
  const rows = separator === 'blanks' ? blankRows(text) : delimitedRows(text, kSeparators[separator]);
  return rows.filter(({ fields }) => fields.some((field) => field.trim() !== ''));
}

// `rows` (arrays of text) as RFC 4180 CSV: CRLF after every row, a field
// quoted when it holds a comma, a quote, a CR or a LF, quotes doubled.
//   [["P1", "a \"b\""], ["x,y", ""]] -> 'P1,"a ""b"""\r\n"x,y",\r\n'
export function csvOf(rows) {
  return rows.length === 0 ? '' : `${Papa.unparse(rows, { newline: '\r\n', quotes: false })}\r\n`;
}

// `rows` as a spreadsheet takes them from the clipboard: a tab between
// cells, CRLF after rows; tabs and line breaks inside a cell become blanks.
export const tabbedOf = (rows) =>
  rows.map((row) => row.map((cell) => cell.replace(/[\t\r\n]+/g, ' ')).join('\t')).join('\r\n') + '\r\n';
