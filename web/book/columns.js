// What each column of an imported list means: name, X, Y, height,
// description, or nothing the book keeps. A first line of column names
// says so itself; without one, the columns are taken in the PNEZD order of
// field and office software (point, northing, easting, elevation,
// description), northing as X and easting as Y, as the surveying
// convention has it. The columns of the book's own export (export.js) are
// read back as they were written.
export const kMeanings = {
  name: 'name',
  x: 'X',
  y: 'Y',
  height: 'height',
  description: 'description',
  ignore: 'not kept',
};

// The book's own export: its header, and the data of a computed point
// kept with it when it comes back as a known point.
export const kExportHeader = ['Name', 'X', 'Y', 'Height', 'Description'];
export const kComputedHeader = ['A', 'A X', 'A Y', 'B', 'B X', 'B Y', 'A-P', 'B-P', 'Side', 'Time'];

const kHeaderWords = {
  name: ['name', 'point', 'pt', 'id', 'nr', 'no', 'number', 'p', 'punkt', 'pointid', 'point id'],
  x: ['x', 'n', 'north', 'northing', 'northings'],
  y: ['y', 'e', 'east', 'easting', 'eastings'],
  height: ['height', 'z', 'h', 'elevation', 'elev', 'el', 'alt'],
  description: ['description', 'desc', 'd', 'code', 'note', 'notes', 'remark', 'comment'],
};

const kOrder = ['name', 'x', 'y', 'height', 'description'];

function meaningOfHeader(field) {
  const word = field.trim().toLowerCase();
  if (kComputedHeader.some((name) => name.toLowerCase() === word)) return `computed:${word}`;
  return Object.keys(kHeaderWords).find((meaning) => kHeaderWords[meaning].includes(word)) ?? null;
}

// { header, columns }: whether the first row names the columns, and the
// meaning of each column, by the first row's fields and the number of
// columns. A first row is a header when it names both X and Y.
//   [["Pt","E","N"], ...] -> { header: true, columns: ["name", "y", "x"] }
//   [["1001","5000.0","3000.0","12.5","FH"]] -> { header: false, columns: ["name", "x", "y", "height", "description"] }
export function guessColumns(firstRow) {
  const named = firstRow.map(meaningOfHeader);
  if (named.includes('x') && named.includes('y')) {
    return { header: true, columns: named.map((meaning) => meaning ?? 'ignore') };
  }
  return { header: false, columns: firstRow.map((_, i) => kOrder[i] ?? 'ignore') };
}
