// The table of cases that every engine runs: each a list of steps, as a
// person at a terminal would take them, one after each prompt.
//   'text'               typed, then Enter
//   { paste: 'text' }    pasted; a line break in it is an Enter
//   { end: true }        "End of input", Ctrl+D at a terminal
//   { pasteRow: 'text' } a row (or rows) of a spreadsheet pasted, whose
//                        cells are entered as answers
//   { hinted, answer }   typed, then the hint answered: 'as-typed' sends it
//                        so, 'pointed' the line it offers (`sent`, or the
//                        line with points for its comma)
// `input` is what a terminal would send for them, for the reference runs.
// What the page must say besides the bytes: `words`, the fault explained
// (and `fix`, the button that offers the number at fault); `side`, where
// the sketch puts P. `picture` names a screenshot of the end, for a person
// to look at.
import { readFileSync } from 'node:fs';
import path from 'node:path';

const root = path.resolve(import.meta.dirname, '../..');

const worked = readFileSync(path.join(root, 'tests/data/worked_examples.tsv'), 'utf8')
  .split('\n')
  .filter((line) => line !== '' && !line.startsWith('#'))
  .map((line) => line.split('\t').slice(0, 6));

const [first] = worked;

// The cells of a pasted row as the page enters them: a spreadsheet's tabs
// or semicolons, or six numbers apart by blanks.
export function cellsOf(text) {
  return text
    .split(/\r?\n/)
    .filter((line) => line !== '')
    .flatMap((line) => {
      if (/[\t;]/.test(line)) return line.split(/[\t;]/);
      const words = line.trim().split(/ +/);
      return words.length === 6 ? words : [line];
    });
}

function hintedLine({ hinted, answer, sent }) {
  if (answer !== 'pointed') return hinted;
  return sent ?? hinted.replaceAll(',', '.');
}

function inputOf(steps) {
  return steps
    .map((step) => {
      if (typeof step === 'string') return `${step}\n`;
      if (step.paste !== undefined) return step.paste;
      if (step.pasteRow !== undefined)
        return cellsOf(step.pasteRow)
          .map((cell) => `${cell}\n`)
          .join('');
      if (step.hinted !== undefined) return `${hintedLine(step)}\n`;
      return '';
    })
    .join('');
}

const [xA, yA, xB, yB, ap, bp] = first;

const table = [
  ...worked.map((values, i) => ({ name: `worked example ${i + 1}`, steps: [...values, ''], side: 'left' })),
  {
    name: 'A equals B',
    steps: ['100', '100', '100', '100', '50', '60'],
    words: /^A and B are the same point \(100, 100\)/,
    fix: 'Correct X of B',
  },
  {
    name: 'a triangle that cannot close',
    steps: ['0', '0', '100', '0', '30', '40'],
    words: /do not reach across AB: A–P \+ B–P = 30\.000 \+ 40\.000 = 70\.000, shorter than AB = 100\.000/,
    fix: 'Correct B–P',
  },
  {
    name: 'one circle inside the other',
    steps: ['0', '0', '100', '0', '30', '200'],
    words:
      /One circle lies inside the other: the lengths differ by 200\.000 − 30\.000 = 170\.000, more than AB = 100\.000/,
    fix: 'Correct B–P',
  },
  {
    name: 'P on the line AB, missed by the rounding',
    steps: ['0', '0', '7.9', '0', '2.9', '5'],
    words: /only just meet, on the line AB \(A–P \+ B–P = 7\.900, AB = 7\.900\)/,
    fix: 'Correct B–P',
  },
  {
    name: 'a zero length',
    steps: ['0', '0', '100', '0', '50', '0'],
    words: /^The length B–P is zero/,
    fix: 'Correct B–P',
  },
  {
    name: 'a zero length with P on A',
    steps: ['0', '0', '100', '0', '0', '100'],
    words: /^The length A–P is zero/,
    fix: 'Correct A–P',
  },
  {
    name: 'a number beyond the doubles',
    steps: ['1000', '1e400'],
    words: /^1e400, the Y coordinate of point A, is too large/,
    fix: 'Correct Y of A',
  },
  {
    name: 'points too far apart to compute with',
    steps: ['-1e308', '0', '1e308', '0', '5', '5'],
    words: /^These numbers are too large to compute with/,
    fix: 'Correct X of B',
  },
  {
    name: 'a decimal comma, sent as typed after the hint',
    steps: [{ hinted: '12,5', answer: 'as-typed' }],
    words: /^“12,5”, the X coordinate of point A, is not a number to the program\. /,
    fix: 'Correct X of A',
  },
  {
    name: 'a decimal comma, sent with a point after the hint',
    steps: [{ hinted: '1000,5', answer: 'pointed' }, ...first.slice(1), ''],
  },
  {
    name: 'a comma after the number, which the program passes over, sent after the hint',
    steps: [{ hinted: `${xA} 2,5`, answer: 'as-typed' }, ...first.slice(1), ''],
  },
  {
    name: 'a length with a blank, 60 5, sent as typed after the hint',
    steps: [...first.slice(0, 5), { hinted: '60 5', answer: 'as-typed' }, ''],
  },
  {
    name: 'thousands apart by blanks, sent without them after the hint',
    steps: [{ hinted: '5 432 109.123', answer: 'pointed', sent: '5432109.123' }, ...first.slice(1)],
    words:
      /do not reach across AB: A–P \+ B–P = 50\.250 \+ 60\.500 = 110\.750, shorter than AB = 5431029\.123\./,
    fix: 'Correct B–P',
  },
  {
    name: 'thousands apart by an apostrophe, sent without it after the hint',
    steps: [{ hinted: "1'234.5", answer: 'pointed', sent: '1234.5' }, ...first.slice(1)],
    words: /shorter than AB = 155\.789\./,
    fix: 'Correct B–P',
  },
  {
    name: 'a token longer than 64 bytes, sent as typed after the hint',
    steps: [{ hinted: `1${'0'.repeat(70)} 5`, answer: 'as-typed' }, '2', '3', '4', '5', '6'],
    words: /shorter than AB = 1\.000e\+70\./,
    fix: 'Correct B–P',
  },
  {
    name: 'the end of the input',
    steps: ['1000', '2000', { end: true }],
    words: /^The input ended after 2 of the 6 numbers: the program took the other 4 as zero\. /,
    fix: 'Enter the missing numbers',
  },
  // U+2212, the minus sign of word processors and some keyboards.
  {
    name: 'a minus sign that is not a hyphen',
    steps: ['\u22125'],
    words: /^“\u22125”, the X coordinate of point A, is not a number to the program/,
    fix: 'Correct X of A',
  },
  // U+2019, the Swiss thousands separator, offered without it.
  {
    name: 'a thousands separator',
    steps: [{ hinted: '1\u2019234.5', answer: 'as-typed' }],
    words: /^“1\u2019234\.5”, the X coordinate of point A, is not a number/,
    fix: 'Correct X of A',
  },
  // U+0435, the Cyrillic e of a Russian keyboard, in place of the Latin e.
  {
    name: 'a letter outside Latin-1',
    steps: ['1\u04353'],
    words: /^“1\u04353”, the X coordinate of point A, is not a number/,
    fix: 'Correct X of A',
  },
  {
    name: 'a row of two cells pasted, X and Y of A',
    steps: [{ pasteRow: `${xA}\t${yA}` }, ...first.slice(2), ''],
  },
  {
    name: 'a row of six cells pasted',
    steps: [{ pasteRow: first.join('\t') }, ''],
    side: 'left',
    picture: 'row pasted',
  },
  { name: 'six numbers apart by blanks pasted', steps: [{ pasteRow: first.join(' ') }, ''] },
  {
    name: 'two rows pasted, with semicolons',
    steps: [{ pasteRow: `${xA};${yA}\r\n${xB};${yB}\r\n` }, ap, bp, ''],
  },
  { name: 'a paste of several lines', steps: [{ paste: `${first.join('\n')}\n` }, ''] },
];

export const cases = table.map((c) => ({ ...c, input: inputOf(c.steps) }));
export const workedExample = cases[0];
