// The table of cases that every engine runs: each a list of steps, as a
// person at a terminal would take them, one after each prompt.
//   'text'               typed, then Enter
//   { paste: 'text' }    pasted; a line break in it is an Enter
//   { pasteThenEnter }   pasted, then Enter
//   { end: true }        "End of input", Ctrl+D at a terminal
//   { hinted, answer }   typed with a decimal comma, then the hint answered:
//                        'as-typed' sends it so, 'pointed' with points
// `input` is what a terminal would send for them, for the reference runs.
import { readFileSync } from 'node:fs';
import path from 'node:path';

const root = path.resolve(import.meta.dirname, '../..');

const worked = readFileSync(path.join(root, 'tests/data/worked_examples.tsv'), 'utf8')
  .split('\n')
  .filter((line) => line !== '' && !line.startsWith('#'))
  .map((line) => line.split('\t').slice(0, 6));

const [first] = worked;

function inputOf(steps) {
  return steps
    .map((step) => {
      if (typeof step === 'string') return `${step}\n`;
      if (step.paste !== undefined) return step.paste;
      if (step.pasteThenEnter !== undefined) return `${step.pasteThenEnter}\n`;
      if (step.hinted !== undefined)
        return `${step.answer === 'pointed' ? step.hinted.replaceAll(',', '.') : step.hinted}\n`;
      return '';
    })
    .join('');
}

const table = [
  ...worked.map((values, i) => ({ name: `worked example ${i + 1}`, steps: [...values, ''] })),
  { name: 'A equals B', steps: ['100', '100', '100', '100', '50', '60'] },
  { name: 'a triangle that cannot close', steps: ['0', '0', '100', '0', '30', '40'] },
  { name: 'a zero length', steps: ['0', '0', '100', '0', '50', '0'] },
  { name: 'a decimal comma, sent as typed after the hint', steps: [{ hinted: '12,5', answer: 'as-typed' }] },
  {
    name: 'a decimal comma, sent with a point after the hint',
    steps: [{ hinted: '1000,5', answer: 'pointed' }, ...first.slice(1), ''],
  },
  {
    name: 'a comma after the number, which the program ignores',
    steps: [`${first[0]} 2,5`, ...first.slice(1), ''],
  },
  { name: 'a token longer than 64 bytes', steps: [`1${'0'.repeat(70)} 5`, '2', '3', '4', '5', '6', ''] },
  { name: 'the end of the input', steps: ['1000', '2000', { end: true }] },
  // U+2212, the minus sign of word processors and some keyboards.
  { name: 'a minus sign that is not a hyphen', steps: ['\u22125'] },
  // U+2019, the Swiss thousands separator.
  { name: 'a thousands separator', steps: ['1\u2019234.5'] },
  // U+0435, the Cyrillic e of a Russian keyboard, in place of the Latin e.
  { name: 'a letter outside Latin-1', steps: ['1\u04353'] },
  {
    name: 'a tab inside a line',
    steps: [{ pasteThenEnter: `${first[0]}\t${first[1]}` }, ...first.slice(1), ''],
  },
  { name: 'a paste of several lines', steps: [{ paste: `${first.join('\n')}\n` }, ''] },
];

export const cases = table.map((c) => ({ ...c, input: inputOf(c.steps) }));
export const workedExample = cases[0];
