// The known points of an imported list, from its rows and the meaning of
// its columns, in one pass: each row a point, or a problem in words that
// names its line. Nothing is dropped without a word: a row without a name
// or without X or Y, a name that an earlier row has, or one the book has
// already, is a problem, and every problem is listed.
const kEmpty = { name: '', x: '', y: '', height: '', description: '' };

// The fields of `row` by their meaning; in a list separated by blanks, a
// description with blanks in it takes the rest of the row.
function fieldsOf(fields, columns, blanks) {
  const point = { ...kEmpty };
  const computed = {};
  columns.forEach((meaning, i) => {
    const text = (blanks && meaning === 'description' ? fields.slice(i).join(' ') : fields[i]) ?? '';
    if (meaning.startsWith('computed:')) computed[meaning.slice('computed:'.length)] = text.trim();
    else if (meaning !== 'ignore') point[meaning] = text.trim();
  });
  return { point, computed };
}

function problemOf(point, line, seen, taken) {
  if (point.name === '') return `line ${line}: no name`;
  if (point.x === '' || point.y === '')
    return `line ${line}: ${point.name} has no ${point.x === '' ? 'X' : 'Y'}`;
  if (seen.has(point.name)) return `line ${line}: ${point.name} is on line ${seen.get(point.name)} already`;
  if (taken.has(point.name)) return `line ${line}: ${point.name} is a point of the book already`;
  return null;
}

// { points, problems }: `rows` ([{ line, fields }]) as points
// ({ name, x, y, height, description }, and `computed` with the data of a
// computed point exported by the book) and problems (words), by the
// `layout` of guessColumns. `taken` is the set of the book's names,
// `blanks` whether blanks separate the columns.
export function knownPoints(rows, layout, { taken, blanks }) {
  const data = layout.header ? rows.slice(1) : rows;
  const seen = new Map();
  const points = [];
  const problems = [];
  data.forEach(({ line, fields }) => {
    const { point, computed } = fieldsOf(fields, layout.columns, blanks);
    const problem = problemOf(point, line, seen, taken);
    if (problem !== null) return problems.push(problem);
    seen.set(point.name, line);
    // The computed columns of a book's own export are empty for a known
    // point; only a point computed in the field comes back with its data.
    const withData = Object.values(computed).some((text) => text !== '') ? { computed } : {};
    return points.push({ ...point, ...withData });
  });
  return { points, problems };
}

// The list record's columns for `points` (records.js).
export function columnsOf(points) {
  const column = (key) => points.map((point) => point[key]);
  const computed = {};
  points.forEach((point, i) => {
    if (point.computed) computed[i] = point.computed;
  });
  const columns = {
    x: column('x'),
    y: column('y'),
    height: column('height'),
    description: column('description'),
  };
  return { names: column('name'), columns, computed };
}
