// What the field suites do on the page and read of it, as a person does
// it: the first worked example, a fresh page, a number retyped or
// corrected in the panel, and axe-core run in a state of the page.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { workedExample } from './cases.js';
import { injectScript } from './engines.js';
export { freshPage } from './page_actions.js';

const root = path.resolve(import.meta.dirname, '../..');
const axeSource = readFileSync(path.join(root, 'node_modules/axe-core/axe.min.js'), 'utf8');

// The first worked example: its six answers and P's lines.
export const kExample = workedExample.steps.slice(0, 6);
export const kLines = readFileSync(path.join(root, 'tests/data/worked_examples.tsv'), 'utf8')
  .split('\n')
  .find((line) => line.startsWith(kExample.join('\t')))
  .split('\t')
  .slice(10, 12);

export const inputOf = (answers) => answers.map((answer) => `${answer}\n`).join('');

// Every rule of axe-core, and the one that holds a button's name to its
// visible text, which it leaves off by default.
export async function expectNoViolations(tab, state) {
  await tab.evaluate(injectScript, axeSource);
  const violations = await tab.evaluate(() =>
    window.axe
      .run(document, { rules: { 'label-content-name-mismatch': { enabled: true } } })
      .then((results) =>
        results.violations.map(({ id, nodes }) => `${id}: ${nodes.map((n) => n.target).join(' ')}`),
      ),
  );
  assert.deepEqual(violations, [], `axe-core, ${state}`);
}

export async function retype(tab, text) {
  await tab.evaluate(() => {
    document.getElementById('answer').value = '';
  });
  if (text !== '') await tab.type('#answer', text);
  await tab.pressEnter();
}

export function panel() {
  const text = (id) => document.getElementById(id).textContent;
  return {
    answers: [...document.querySelectorAll('#answers .answer-value')].map((value) => value.textContent),
    point: document.getElementById('point').hidden ? null : [text('point-x'), text('point-y')],
  };
}

// What the book keeps aside, read from its database in the page.
export async function asideRecords() {
  const db = await new Promise((resolve) => {
    indexedDB.open('intersect').onsuccess = (event) => resolve(event.target.result);
  });
  const records = await new Promise((resolve) => {
    db.transaction('aside').objectStore('aside').getAll().onsuccess = (event) => resolve(event.target.result);
  });
  db.close();
  return records;
}

export const keptRecords = () =>
  [...document.querySelectorAll('#kept-list li')].map((item) => item.textContent);

// Corrects the answer to `question` with `text`, as a person does: the
// answer pressed in the panel, then typed anew.
export async function correct(tab, question, text) {
  await tab.click(`#answers button[data-question="${question}"]`);
  await tab.waitFor(() => !document.getElementById('cancel').hidden, 30);
  await retype(tab, text);
}

export async function untilAnswered(tab, count) {
  await tab.waitFor(
    (n) => document.querySelectorAll('#answers button:not([disabled])').length === n,
    30,
    count,
  );
}

export async function untilPoint(tab) {
  await tab.waitFor(() => !document.getElementById('point').hidden, 30);
}

// Enters `text`, which the program may misread, and waits for the hint.
export async function enterUntilHinted(tab, text) {
  await tab.type('#answer', text);
  await tab.pressEnter();
  await tab.waitFor(() => !document.getElementById('hint').hidden, 30);
}
