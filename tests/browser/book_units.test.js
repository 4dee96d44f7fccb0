// The field book's own pieces that need no browser, as tables of cases:
// the rows of a list and the lines they start on, the separator and the
// columns guessed, the points read and every line refused, the CSV
// written, the names offered and the names found by their start.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { guessColumns } from '../../web/book/columns.js';
import { csvOf, guessSeparator, readRows, tabbedOf } from '../../web/book/delimited_text.js';
import { knownPoints } from '../../web/book/known_points.js';
import { PointIndex } from '../../web/book/point_index.js';
import { nextName } from '../../web/kept/store/point_names.js';

const kRowCases = [
  [
    'CRLF, an empty line left out',
    'a,b\r\n\r\nc,d\r\n',
    'comma',
    [
      [1, ['a', 'b']],
      [3, ['c', 'd']],
    ],
  ],
  [
    'a quoted line break counts as a line',
    '"x\r\ny",1\r\nz,2',
    'comma',
    [
      [1, ['x\r\ny', '1']],
      [3, ['z', '2']],
    ],
  ],
  ['doubled quotes and a quoted separator', '"a ""b""","c,d"', 'comma', [[1, ['a "b"', 'c,d']]]],
  ['semicolons, decimal commas kept', 'K1;1000,5;2000,25', 'semicolon', [[1, ['K1', '1000,5', '2000,25']]]],
  ['tabs', 'K1\t1\t2\n', 'tab', [[1, ['K1', '1', '2']]]],
  [
    'runs of blanks and tabs',
    '  K1   1000.0\t 2000.0  \n\nK2 1 2',
    'blanks',
    [
      [1, ['K1', '1000.0', '2000.0']],
      [3, ['K2', '1', '2']],
    ],
  ],
  [
    'lone CR line ends',
    'a,b\rc,d',
    'comma',
    [
      [1, ['a', 'b']],
      [2, ['c', 'd']],
    ],
  ],
];

describe('readRows: each row with the line it starts on', () => {
  for (const [name, text, separator, rows] of kRowCases) {
    test(name, () => {
      assert.deepEqual(
        readRows(text, separator),
        rows.map(([line, fields]) => ({ line, fields })),
      );
    });
  }
});

describe('guessSeparator: in the first line, a tab, else a semicolon, else a comma, else blanks', () => {
  const cases = [
    ['K1\t1000,5\t2000', 'tab'],
    ['1001;5000,25;3000,1', 'semicolon'],
    ['1001,5000.25,3000.1', 'comma'],
    ['K1 100.0 200.0', 'blanks'],
    ['\n\nK1 1 2\n', 'blanks'],
    ['Name,X,Y,Description\r\nK1,1,2,fence; corner\r\n', 'comma'],
    ['K1,1,2,"fence; corner"\r\n', 'comma'],
  ];
  for (const [text, separator] of cases)
    test(JSON.stringify(text), () => assert.equal(guessSeparator(text), separator));
});

describe('guessColumns: a header that names X and Y, else PNEZD', () => {
  const cases = [
    [['Pt', 'E', 'N'], { header: true, columns: ['name', 'y', 'x'] }],
    [
      ['Point', 'Northing', 'Easting', 'Elevation', 'Code', 'Extra'],
      { header: true, columns: ['name', 'x', 'y', 'height', 'description', 'ignore'] },
    ],
    [
      ['1001', '5000.0', '3000.0', '12.5', 'FH'],
      { header: false, columns: ['name', 'x', 'y', 'height', 'description'] },
    ],
    [
      ['1001', '5000.0', '3000.0', '12.5', 'FH', 'more'],
      { header: false, columns: ['name', 'x', 'y', 'height', 'description', 'ignore'] },
    ],
    [['K1', 'X', '2'], { header: false, columns: ['name', 'x', 'y'] }],
    [
      ['Name', 'X', 'Y', 'A', 'A X', 'Time'],
      { header: true, columns: ['name', 'x', 'y', 'computed:a', 'computed:a x', 'computed:time'] },
    ],
  ];
  for (const [row, layout] of cases) test(row.join(' '), () => assert.deepEqual(guessColumns(row), layout));
});

describe('knownPoints: every row a point or a problem that names its line', () => {
  const rows = readRows('Pt,N,E\n K1 ,1,2\n,3,4\nK2,,5\nK3,6,\nK1,7,8\nK4,9,10\nK5,11,12\n', 'comma');
  const layout = guessColumns(rows[0].fields);
  const { points, problems } = knownPoints(rows, layout, { taken: new Set(['K4']), blanks: false });
  test('the points, trimmed', () => {
    assert.deepEqual(points, [
      { name: 'K1', x: '1', y: '2', height: '', description: '' },
      { name: 'K5', x: '11', y: '12', height: '', description: '' },
    ]);
  });
  test('the problems', () => {
    assert.deepEqual(problems, [
      'line 3: no name',
      'line 4: K2 has no X',
      'line 5: K3 has no Y',
      'line 6: K1 is on line 2 already',
      'line 7: K4 is a point of the book already',
    ]);
  });
  test('a description with blanks takes the rest of a row split by blanks', () => {
    const blankRows = readRows('K1 1 2 0 fire hydrant, red', 'blanks');
    const found = knownPoints(blankRows, guessColumns(blankRows[0].fields), {
      taken: new Set(),
      blanks: true,
    });
    assert.equal(found.points[0].description, 'fire hydrant, red');
  });
});

describe('csvOf and tabbedOf: RFC 4180, and rows for a spreadsheet', () => {
  const cases = [
    [
      'plain fields, CRLF after each row',
      [
        ['a', 'b'],
        ['c', ''],
      ],
      'a,b\r\nc,\r\n',
    ],
    ['a comma, a quote, a line break quoted', [['x,y', 'a "b"', 'l\nm']], '"x,y","a ""b""","l\nm"\r\n'],
    ['no rows', [], ''],
  ];
  for (const [name, rows, csv] of cases) test(name, () => assert.equal(csvOf(rows), csv));
  test('tabs and line breaks inside a cell become blanks', () => {
    assert.equal(
      tabbedOf([
        ['a\tb', 'c\r\nd'],
        ['e', ''],
      ]),
      'a b\tc d\r\ne\t\r\n',
    );
  });
  test('what is written reads back the same', () => {
    const rows = [
      ['P1', '36.000', '-48.000', 'a "mark", red'],
      ['K 2', '1', '2', 'line\r\nbreak'],
    ];
    assert.deepEqual(
      readRows(csvOf(rows), 'comma').map(({ fields }) => fields),
      rows,
    );
  });
});

describe('nextName: the last name given, counted on', () => {
  const cases = [
    ['P7', 'P8'],
    ['1001', '1002'],
    ['K-099', 'K-100'],
    ['A9b', 'A10b'],
    ['Base', 'Base2'],
    ['', 'P1'],
    ['99999999999999999999', '100000000000000000000'],
  ];
  for (const [last, next] of cases) test(`${last} -> ${next}`, () => assert.equal(nextName(last), next));
});

describe('PointIndex: the points whose names begin with what was typed', () => {
  const index = new PointIndex(['L1', 'K10', 'k2', 'K1', 'K11', '1001'].map((name) => ({ name })));
  const names = (prefix, limit) => {
    const { points, more } = index.matches(prefix, limit);
    return [points.map((point) => point.name), more];
  };
  const cases = [
    ['k1', 2, [['K1', 'K10'], true]],
    ['K1', 8, [['K1', 'K10', 'K11'], false]],
    ['k', 8, [['K1', 'K10', 'K11', 'k2'], false]],
    ['10', 8, [['1001'], false]],
    ['M', 8, [[], false]],
    ['', 2, [['1001', 'K1'], true]],
  ];
  for (const [prefix, limit, found] of cases)
    test(`"${prefix}"`, () => assert.deepEqual(names(prefix, limit), found));
});
