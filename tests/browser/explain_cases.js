// What the page explains beyond the program's bytes, in one engine: the
// sketch of P with its text alternative, the other point in one tap and
// back, a fault in words with the number at fault offered and corrected,
// the end of the input before six answers taken up again, the hint before
// a line the program would misread, and no question left standing once
// the program has ended; axe-core in each of these states. The time from
// the tap for the other point to its sketch drawn goes to
// INTERSECT_ARTIFACTS (times-field-ENGINE.json).
import assert from 'node:assert/strict';
import { writeFileSync } from 'node:fs';
import { test } from 'node:test';
import {
  enterUntilHinted,
  expectNoViolations,
  freshPage,
  inputOf,
  kExample,
  keptRecords,
  kLines,
  panel,
  retype,
  untilPoint,
} from './field_actions.js';
import { shownOutcome } from './outcome_checks.js';
import { expectTheProgramsBytes, hasEnded, shownRun, takeSteps } from './page_actions.js';
import { artifact, referenceRuns } from './reference.js';

const kOtherTaps = 12;
const otherWords = () => document.getElementById('other').textContent;
// Whether the book keeps its computed points with the sides of AB and the
// lengths A–P `wanted` (as JSON: [side, A–P] each), read from its database
// in the page. A–P is kept as typed, whichever point was chosen.
async function keptSidesAre(wanted) {
  const db = await new Promise((resolve) => {
    indexedDB.open('intersect').onsuccess = (event) => resolve(event.target.result);
  });
  const records = await new Promise((resolve) => {
    db.transaction('book').objectStore('book').getAll().onsuccess = (event) => resolve(event.target.result);
  });
  db.close();
  const sides = records
    .filter((record) => record.kind === 'computed')
    .map((record) => [record.side, record.answers[4]]);
  return JSON.stringify(sides) === wanted;
}

const untilKeptSides = (tab, sides) => tab.waitFor(keptSidesAre, 30, JSON.stringify(sides));

// From the last tap for the other point to the sketch drawn after it.
function otherToDrawn() {
  const taps = performance.getEntriesByName('intersect-other');
  const drawn = performance.getEntriesByName('intersect-drawn');
  return drawn.at(-1).startTime - taps.at(-1).startTime;
}

// Taps for the other point and waits until the program's P has changed and
// its sketch is drawn.
async function tapOther(tab) {
  const [before, drawn] = await tab.evaluate(() => [
    document.getElementById('point-y').textContent,
    performance.getEntriesByName('intersect-drawn').length,
  ]);
  await tab.click('#other');
  await tab.waitFor(
    (y, n) =>
      document.getElementById('point-y').textContent !== y &&
      performance.getEntriesByName('intersect-drawn').length > n,
    30,
    before,
    drawn,
  );
  return tab.evaluate(otherToDrawn);
}

function defineOtherPointCase(context) {
  test('gives the other point in one tap, as the program computes it, keeps it in place of P, and goes back', async () => {
    const { tab, server, engineName } = context;
    await freshPage(tab, server);
    await takeSteps(tab, kExample);
    await untilPoint(tab);
    await tab.waitFor(() => document.getElementById('point-side').textContent !== '', 30);
    await expectNoViolations(tab, 'with the result and its sketch');
    const times = [await tapOther(tab)];
    const mirrored = [...kExample.slice(0, 4), `-${kExample[4]}`, kExample[5]];
    const shown = await tab.evaluate(shownRun);
    assert.equal(
      shown.output,
      referenceRuns(inputOf([...mirrored, ''])).linux.output,
      "the other point's run",
    );
    const { answers, point } = await tab.evaluate(panel);
    assert.equal(answers[4], `${kExample[4]}, other side`);
    assert.deepEqual(point, shown.output.match(/[XY] = [^\r]*/g));
    assert.equal((await tab.evaluate(shownOutcome)).side, 'P′, the other point: right of AB seen from A');
    assert.equal(await tab.evaluate(otherWords), 'Back to P');
    await untilKeptSides(tab, [['right', kExample[4]]]);
    // The list tells P′ from P by its side, beside the lengths as typed.
    await tab.waitFor(
      () => /A–P 50\.25 · B–P 60\.5 · right of AB/.test(document.getElementById('kept-list').textContent),
      30,
    );
    await expectNoViolations(tab, 'with the other point');
    times.push(await tapOther(tab));
    assert.deepEqual((await tab.evaluate(panel)).point, kLines);
    await untilKeptSides(tab, [['left', kExample[4]]]);
    for (let i = 2; i < kOtherTaps; ++i) times.push(await tapOther(tab));
    writeFileSync(artifact(`times-field-${engineName}.json`), `${JSON.stringify({ toOther: times })}\n`);
    await tab.click('#answer');
    await takeSteps(tab, [''], 6);
    await tab.waitFor(hasEnded, 30);
    expectTheProgramsBytes(await tab.evaluate(shownRun), inputOf([...kExample, '']));
  });
}

// What the entry shows once the program has ended.
function entryShown() {
  const shown = (id) => !document.getElementById(id).hasAttribute('hidden');
  return { question: shown('prompt'), input: shown('line'), again: shown('again') };
}

function defineFaultCase(context) {
  test('says why in words, offers the number at fault, and computes P once it is corrected', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await takeSteps(tab, ['0', '0', '100', '0', '30', '40']);
    await tab.waitFor(() => !document.getElementById('failure').hasAttribute('hidden'), 30);
    assert.deepEqual(await tab.evaluate(entryShown), { question: false, input: false, again: true });
    const { sketch, fix } = await tab.evaluate(shownOutcome);
    assert.match(sketch, /^Sketch, X up: A and B 100\.000 m apart, .*: they do not meet\.$/);
    await expectNoViolations(tab, 'with a fault explained');
    assert.equal(fix, 'Correct B–P');
    await tab.click('#fix');
    assert.equal(await tab.evaluate(() => document.getElementById('answer').value), '40');
    await retype(tab, '80');
    await untilPoint(tab);
    const { output } = referenceRuns(inputOf(['0', '0', '100', '0', '30', '80'])).linux;
    assert.deepEqual((await tab.evaluate(panel)).point, output.match(/[XY] = [^\r]*/g));
    assert.equal((await tab.evaluate(shownOutcome)).failure, null);
    assert.equal((await tab.evaluate(keptRecords)).length, 1, 'the corrected result in place of the report');
  });

  test('says that an early end of the input took the rest as zero, and takes up the dialogue again', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await takeSteps(tab, [...kExample.slice(0, 2), { end: true }]);
    await tab.waitFor(() => !document.getElementById('failure').hasAttribute('hidden'), 30);
    await tab.click('#fix');
    await takeSteps(tab, kExample.slice(2), 2);
    await untilPoint(tab);
    assert.deepEqual((await tab.evaluate(panel)).point, kLines);
  });
}

function hintShown() {
  const text = (id) => document.getElementById(id).textContent;
  const shown = (id) => !document.getElementById(id).hasAttribute('hidden');
  return {
    words: text('hint-words'),
    offered: shown('pointed') ? text('pointed') : null,
    asTyped: text('as-typed'),
  };
}

function defineLineHintCase(context) {
  test('says what the program reads of a line with more after its number, before it is sent', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await enterUntilHinted(tab, '60 5');
    assert.deepEqual(await tab.evaluate(hintShown), {
      words: 'The program reads only “60” from this line, up to the first blank, and passes over “5”.',
      offered: null,
      asTyped: 'Send as typed (60)',
    });
    await expectNoViolations(tab, 'with the hint on a line read in part');
    await tab.click('#retype');
    assert.equal(await tab.evaluate(() => document.getElementById('answer').value), '60 5');
    await retype(tab, '5 432 109.123');
    await tab.waitFor(() => !document.getElementById('hint').hidden, 30);
    assert.equal((await tab.evaluate(hintShown)).offered, 'Send 5432109.123');
    await tab.click('#pointed');
    await tab.waitFor((n) => document.querySelectorAll('#screen .echo').length === n, 30, 1);
    assert.equal(
      await tab.evaluate(() => document.querySelector('#screen .echo').textContent),
      '5432109.123\r\n',
    );
  });
}

export function defineExplainCases(context) {
  defineOtherPointCase(context);
  defineFaultCase(context);
  defineLineHintCase(context);
}
