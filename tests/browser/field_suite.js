// The page as a tool for the field, in one engine: the panel with A, B, the
// lengths and P; Copy; a number corrected before and after the result;
// Start over; the hint before a decimal comma; the results kept on the
// device; what a screen reader hears; and axe-core in every state of the
// page, with no violation. Any page error or console error fails the suite.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  askedBeyond,
  expectTheProgramsBytes,
  freshPage,
  hasEnded,
  openPage,
  shownRun,
  takeSteps,
} from './page_actions.js';
import { defineExplainCases } from './explain_cases.js';
import {
  asideRecords,
  correct,
  enterUntilHinted,
  expectNoViolations,
  inputOf,
  kExample,
  keptRecords,
  kLines,
  panel,
  retype,
  untilAnswered,
  untilPoint,
} from './field_actions.js';
import { defineNoErrorsCase, useEngine } from './suite_hooks.js';

function definePanelCases(context) {
  test('shows A, B and the lengths as typed and P as printed, and copies X and Y as one row', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await expectNoViolations(tab, 'at the start');
    await takeSteps(tab, kExample.slice(0, 3));
    await untilAnswered(tab, 3);
    await expectNoViolations(tab, 'in the middle of a dialogue');
    await takeSteps(tab, kExample.slice(3), 3);
    await untilPoint(tab);
    assert.deepEqual(await tab.evaluate(panel), { answers: kExample, point: kLines });
    await expectNoViolations(tab, 'with the result');
    await tab.evaluate(() => {
      window.testCopied = [];
      navigator.clipboard.writeText = (text) => Promise.resolve(window.testCopied.push(text));
    });
    await tab.click('#copy');
    const copied = kLines.map((line) => line.slice(line.indexOf('=') + 1, -1).trim()).join('\t');
    assert.deepEqual(await tab.evaluate(() => window.testCopied), [copied]);
    assert.equal(
      await tab.evaluate(() => document.getElementById('share').hidden),
      await tab.evaluate(() => typeof navigator.share !== 'function'),
    );
  });
}

function defineCorrectionCases(context) {
  test('corrects a number before the result, running the program again from the start', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await takeSteps(tab, kExample.slice(0, 2));
    await untilAnswered(tab, 2);
    await tab.click('#answers button[data-question="1"]');
    await expectNoViolations(tab, 'while a number is corrected');
    await retype(tab, '1001');
    await takeSteps(tab, [...kExample.slice(2), ''], 2);
    await tab.waitFor(hasEnded, 30);
    expectTheProgramsBytes(await tab.evaluate(shownRun), inputOf(['1001', ...kExample.slice(1), '']));
  });

  test('corrects a number after the result as a new point, and in its place when told', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await takeSteps(tab, kExample);
    await untilPoint(tab);
    await correct(tab, 6, '61.5');
    await tab.waitFor((first) => document.getElementById('point-y').textContent !== first, 30, kLines[1]);
    const toPoint = await tab.evaluate(() => {
      const writes = performance.getEntriesByName('intersect-write');
      return writes.at(-1).startTime - performance.getEntriesByName('intersect-correct')[0].startTime;
    });
    console.error(`# ${context.engineName}: from a correction to P, ${toPoint.toFixed(1)} ms`);
    const corrected = [...kExample.slice(0, 5), '61.5'];
    await takeSteps(tab, [''], 6);
    await tab.waitFor(hasEnded, 30);
    expectTheProgramsBytes(await tab.evaluate(shownRun), inputOf([...corrected, '']));
    await tab.waitFor(() => document.querySelectorAll('#kept-list li').length === 2, 30);
    const [second, first] = await tab.evaluate(keptRecords);
    assert.match(second, /^.*P2.*B–P 61\.5/);
    assert.match(first, /^.*P1.*B–P 60\.5/);
    await tab.click('#was-correction');
    await tab.waitFor(() => document.querySelectorAll('#kept-list li').length === 1, 30);
    const [kept] = await tab.evaluate(keptRecords);
    assert.match(kept, /P1.*B–P 61\.5/, 'the corrected point, under its name');
  });
}

function defineStartOverCase(context) {
  test('starts over without sending the end of the input', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await takeSteps(tab, kExample.slice(0, 2));
    await untilAnswered(tab, 2);
    await tab.click('#start-over');
    await untilAnswered(tab, 0);
    const shown = await tab.evaluate(shownRun);
    assert.deepEqual(shown, { output: 'Enter the X coordinate of point A \r\n', errors: '', exitCode: null });
    assert.deepEqual(await tab.evaluate(keptRecords), []);
  });
}

function defineHintCase(context) {
  test('holds a decimal comma back with a hint, and sends it only when told', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await enterUntilHinted(tab, '12,5');
    assert.equal(
      await tab.evaluate(() => document.querySelectorAll('#screen .echo').length),
      0,
      'sent before the hint',
    );
    assert.equal(await tab.evaluate(() => document.getElementById('pointed').textContent), 'Send 12.5');
    await expectNoViolations(tab, 'with the hint');
    await tab.click('#as-typed');
    await tab.waitFor(hasEnded, 30);
    expectTheProgramsBytes(await tab.evaluate(shownRun), '12,5\n');
    await expectNoViolations(tab, 'with a fault report');
  });
}

// A line that waits on the hint keeps its place: what is entered after it
// goes to the questions after its own.
function defineHintOrderCase(context) {
  test('keeps the order of the lines entered while a comma waits on the hint', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await enterUntilHinted(tab, '1000,25');
    await tab.type('#answer', kExample[1]);
    await tab.pressEnter();
    await tab.click('#pointed');
    await takeSteps(tab, [...kExample.slice(2), ''], 2);
    await tab.waitFor(hasEnded, 30);
    expectTheProgramsBytes(await tab.evaluate(shownRun), inputOf(['1000.25', ...kExample.slice(1), '']));
  });
}

function defineKeptCases(context) {
  test('keeps each finished computation on the device, newest first, through a reload', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await takeSteps(tab, kExample);
    await untilPoint(tab);
    await tab.click('#start-over');
    await tab.waitFor(askedBeyond, 30, 0);
    await enterUntilHinted(tab, '12,5');
    await tab.click('#as-typed');
    await tab.waitFor(hasEnded, 30);
    await tab.waitFor(() => document.querySelectorAll('#kept-list li').length === 2, 30);
    await openPage(tab, server.url());
    await tab.waitFor(() => document.querySelectorAll('#kept-list li').length === 2, 30);
    const [newest, oldest] = await tab.evaluate(keptRecords);
    assert.match(
      newest,
      /Exception EInOutError in module intersect\.wasm at \d{8}\. Invalid numeric input\./,
    );
    assert.match(oldest, new RegExp(`P: ${kLines[0]}, ${kLines[1]}`));
    await expectNoViolations(tab, 'with kept results');
    await tab.click('#kept-list li:last-child button[aria-label^="Delete"]');
    await tab.waitFor(() => document.querySelectorAll('#kept-list li').length === 1, 30);
    await tab.click('#delete-all');
    await tab.waitFor(() => !document.getElementById('kept-question').hidden, 30);
    await expectNoViolations(tab, 'asking before Delete all');
    await tab.click('#kept-confirm');
    await tab.waitFor(() => document.querySelectorAll('#kept-list li').length === 0, 30);
    await openPage(tab, server.url());
    assert.deepEqual(await tab.evaluate(keptRecords), []);
  });
}

// The storage is the browser's: what the page cannot read there is kept
// aside and counted, and the page goes on keeping.
function defineForeignStorageCase(context) {
  test('keeps aside the records it cannot read, and goes on keeping', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await tab.evaluate(() =>
      localStorage.setItem('intersect.kept', JSON.stringify([{ id: 1 }, 'a note', null, { time: 'now' }])),
    );
    await openPage(tab, server.url());
    await takeSteps(tab, kExample);
    await untilPoint(tab);
    await tab.waitFor(() => document.querySelectorAll('#kept-list li').length === 1, 30);
    const kept = await tab.evaluate(keptRecords);
    assert.match(kept[0], new RegExp(`P: ${kLines[0]}, ${kLines[1]}`));
    assert.match(
      await tab.evaluate(() => document.getElementById('kept-aside').textContent),
      /^4 records found in this device's storage could not be read/,
    );
    const aside = await tab.evaluate(asideRecords);
    assert.deepEqual(
      aside.map((record) => record.value),
      [{ id: 1 }, 'a note', null, { time: 'now' }],
    );
  });
}

// The storage refuses every write, as a full one does; what was kept
// before stays.
function refuseWrites() {
  const refuse = () => {
    throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
  };
  IDBObjectStore.prototype.put = refuse;
  IDBObjectStore.prototype.add = refuse;
}

function defineFullStorageCase(context) {
  test('says so when the storage is full, still computes, and keeps the result once it can', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await takeSteps(tab, kExample);
    await untilPoint(tab);
    await tab.waitFor(() => document.querySelectorAll('#kept-list li').length === 1, 30);
    await tab.evaluate(refuseWrites);
    await tab.click('#start-over');
    await takeSteps(tab, [...kExample.slice(0, 5), '61.5']);
    await untilPoint(tab);
    assert.notEqual((await tab.evaluate(panel)).point, null, 'P, computed all the same');
    await tab.waitFor(
      () => /could not be stored/.test(document.getElementById('kept-failure').textContent),
      30,
    );
    assert.equal(
      await tab.evaluate(() => document.querySelectorAll('#kept-list li').length),
      1,
      'the first kept',
    );
    // The intersection in progress goes on after a reload, and its result
    // is kept now that the storage takes it.
    await openPage(tab, server.url());
    await tab.waitFor(() => document.querySelectorAll('#kept-list li').length === 2, 30);
  });
}

// What a screen reader hears: each live region's text each time it changes.
function listenLikeAScreenReader() {
  window.testHeard = [];
  const regions = document.querySelectorAll('[aria-live], [role="status"], [role="alert"], [role="log"]');
  for (const region of regions) {
    const observer = new MutationObserver(() => window.testHeard.push(region.textContent));
    observer.observe(region, { childList: true, subtree: true, characterData: true });
  }
}

function defineScreenReaderCase(context) {
  test('tells a screen reader what is new: the next question, the result, the end', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await tab.waitFor(() => performance.getEntriesByName('intersect-write').length > 0, 30);
    await tab.evaluate(listenLikeAScreenReader);
    await takeSteps(tab, kExample);
    await tab.waitFor(() => /Kept as/.test(document.getElementById('status').textContent), 30);
    await takeSteps(tab, [''], 6);
    await tab.waitFor(hasEnded, 30);
    const heard = (await tab.evaluate(() => window.testHeard)).filter((words) => words !== '');
    assert.deepEqual(heard, [
      'Enter the Y coordinate of point A',
      'Enter the X coordinate of point B',
      'Enter the Y coordinate of point B',
      'Enter the length between the points A and P',
      'Enter the length between the points B and P',
      `P: ${kLines[0]}, ${kLines[1]}. *Press Enter to exit*`,
      'Kept as P1.',
      'Finished. Kept as P1.',
    ]);
  });
}

export function fieldSuite(engineName) {
  describe(`the page for the field in ${engineName}`, () => {
    const context = { engineName };
    useEngine(context);
    definePanelCases(context);
    defineCorrectionCases(context);
    defineStartOverCase(context);
    defineHintCase(context);
    defineHintOrderCase(context);
    defineKeptCases(context);
    defineForeignStorageCase(context);
    defineFullStorageCase(context);
    defineScreenReaderCase(context);
    defineExplainCases(context);
    defineNoErrorsCase(context);
  });
}
