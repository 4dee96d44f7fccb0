// The field book in one engine, as a surveyor uses it over a day: known
// points imported from a file with lines that cannot be read, A and B
// picked by name, "Use P as A", a second point from the same A and B, a
// point by hand, names and a clash, the export read back as the same book,
// a delete undone, and an intersection that survives a reload and a
// dropped tab in the middle of its dialogue; axe-core in every new state.
// Then the book with a real job's 10,000 points, measured with the
// Performance API (in Chromium with its processor slowed four times, as a
// phone's). Any page error or console error fails the suite.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, describe, test } from 'node:test';
import { kPhone } from './engines.js';
import { expectNoViolations, untilAnswered } from './field_actions.js';
import {
  expectTheProgramsBytes,
  freshPage,
  hasEnded,
  openPage,
  shownRun,
  takeSteps,
} from './page_actions.js';
import { artifact } from './reference.js';
import { defineNoErrorsCase, useEngine } from './suite_hooks.js';

const kControl = path.join(import.meta.dirname, 'control_points.csv');
const files = mkdtempSync(path.join(os.tmpdir(), 'intersect-book-'));
after(() => rmSync(files, { recursive: true, force: true }));

const inputOf = (answers) => answers.map((answer) => `${answer}\n`).join('');
const keptCount = () => document.querySelectorAll('#kept-list li').length;
const keptTexts = () => [...document.querySelectorAll('#kept-list li')].map((item) => item.textContent);
const answersShown = () =>
  [...document.querySelectorAll('#answers .answer-value')].map((value) => value.textContent);
const scrollsSideways = () => document.documentElement.scrollWidth > document.documentElement.clientWidth;
const textOf = (id) => document.getElementById(id)?.textContent ?? null;

async function untilKept(tab, count) {
  await tab.waitFor((n) => document.querySelectorAll('#kept-list li').length === n, 30, count);
}

async function untilPoint(tab) {
  await tab.waitFor(() => !document.getElementById('point').hidden, 30);
}

// Chooses `file` in "Import points" and waits for its preview.
async function chooseFile(tab, file) {
  await tab.waitFor(() => document.getElementById('import-file') !== null, 30);
  await tab.upload('#import-file', file);
  await tab.waitFor(() => document.getElementById('import-confirm') !== null, 30);
}

async function importFile(tab, file) {
  await chooseFile(tab, file);
  await tab.click('#import-confirm');
  await tab.waitFor(() => document.getElementById('import-confirm') === null, 30);
}

// Types `text` at A's or B's question and waits for the list of points.
async function typeForPick(tab, text) {
  await tab.type('#answer', text);
  await tab.waitFor(() => !document.getElementById('picker').hidden, 30);
}

const pickNames = () =>
  [...document.querySelectorAll('#picker [role="option"] .pick-name')].map((n) => n.textContent);

// What earlier builds kept in local storage, as they kept it.
const kLegacy = [
  {
    id: 1767430000000,
    time: '2027-01-03T08:00:00.000Z',
    answers: ['1000', '2000', '1080', '2020', '50.25', '60.5'],
    point: { x: 'X = 1042.218m', y: 'Y = 1972.748m' },
  },
  {
    id: 1767430000001,
    time: '2027-01-03T08:05:00.000Z',
    answers: ['12,5', null, null, null, null, null],
    report: 'Exception EInOutError in module intersect.wasm at 00010026.\r\nInvalid numeric input.\r\n',
  },
  'not a record',
];

function defineLegacyCase(context) {
  test('carries the results that earlier builds kept over into the book, nothing lost', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await tab.evaluate((kept) => localStorage.setItem('intersect.kept', kept), JSON.stringify(kLegacy));
    await openPage(tab, server.url());
    await untilKept(tab, 2);
    const [report, point] = await tab.evaluate(keptTexts);
    assert.match(point, /P1P: X = 1042\.218m, Y = 1972\.748m/);
    assert.match(report, /Invalid numeric input\..*A \(12,5, –\)/);
    assert.match(await tab.evaluate(textOf, 'kept-aside'), /^1 record found/);
    assert.equal(await tab.evaluate(() => localStorage.getItem('intersect.kept')), null);
    await openPage(tab, server.url());
    await untilKept(tab, 2);
  });
}

function defineImportCase(context) {
  test('imports known points from a file, showing every line it cannot read before anything is stored', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await chooseFile(tab, kControl);
    assert.equal(
      await tab.evaluate(textOf, 'import-summary'),
      '4 points to import; 3 lines cannot be read (below).',
    );
    assert.equal(
      await tab.evaluate(textOf, 'import-problems'),
      'line 4: no name\nline 5: K1 is on line 2 already\nline 8: K4 has no X',
    );
    const meanings = await tab.evaluate(() =>
      [...document.querySelectorAll('#import-preview thead select')].map((select) => select.value),
    );
    assert.deepEqual(meanings, ['name', 'x', 'y', 'height', 'description'], 'PNEZD: northing as X');
    await tab.waitFor(() => document.querySelector('#import-preview td.refused') !== null, 30);
    await expectNoViolations(tab, 'with the preview of an import');
    await tab.setViewport({ width: 320, height: 568 });
    assert.equal(await tab.evaluate(scrollsSideways), false, 'the preview 320 pixels wide');
    await tab.setViewport(kPhone);
    assert.equal(await tab.evaluate(keptCount), 0, 'nothing stored before Import');
    await tab.click('#import-confirm');
    await tab.waitFor(
      () => /4 known points imported/.test(document.getElementById('kept-imports').textContent),
      30,
    );
    await openPage(tab, server.url());
    await tab.waitFor(
      () => /4 known points imported/.test(document.getElementById('kept-imports').textContent),
      30,
    );
  });
}

// The sketch's labels of A and B name them as the points K1 and K2.
async function expectTheLabelsNamed(tab) {
  const labels = await tab.evaluate(() =>
    [...document.querySelectorAll('#sketch text')].map((t) => t.textContent),
  );
  assert.ok(labels.includes('A K1') && labels.includes('B K2'), `the sketch's names: ${labels}`);
}

// The sketch of P names A and B as the points of the book they are, in
// its drawing and in its text alternative.
async function expectTheNamesSketched(tab) {
  await tab.waitFor(
    () =>
      /^Sketch, X up: A \(K1\) and B \(K2\) /.test(
        document.getElementById('sketch').getAttribute('aria-label'),
      ),
    30,
  );
  await expectTheLabelsNamed(tab);
}

// Where there is no P, the circles that show why name A and B as well.
function defineFaultNamesCase(context) {
  test('names A and B in the sketch of a run that found no P', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await importFile(tab, kControl);
    await typeForPick(tab, 'K1');
    await tab.click('#pick-0');
    await untilAnswered(tab, 2);
    await typeForPick(tab, 'K2');
    await tab.click('#pick-0');
    await untilAnswered(tab, 4);
    await takeSteps(tab, ['10', '20'], 4);
    await tab.waitFor(() => !document.getElementById('failure').hidden, 30);
    await expectTheLabelsNamed(tab);
  });
}

// A correction cancelled gives the question asked before it back, and with
// it the points of the book.
function defineCancelCase(context) {
  test('offers the points again once a correction is cancelled', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await importFile(tab, kControl);
    await takeSteps(tab, ['1000', '2000']);
    await untilAnswered(tab, 2);
    await tab.click('#answers button[data-question="1"]');
    await tab.waitFor(() => !document.getElementById('cancel').hidden, 30);
    await tab.click('#cancel');
    await typeForPick(tab, 'K');
    assert.deepEqual(await tab.evaluate(pickNames), ['K1', 'K2', 'K3']);
  });
}

function definePickCases(context) {
  test('picks A and B by name, sends their coordinates as typed, and keeps their names', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await importFile(tab, kControl);
    await typeForPick(tab, 'k');
    assert.deepEqual(await tab.evaluate(pickNames), ['K1', 'K2', 'K3']);
    await expectNoViolations(tab, 'with the list of points under the input');
    await tab.click('#pick-0');
    await tab.waitFor(() => document.getElementById('name-a').textContent === ' K1', 30);
    await tab.waitFor(() => /B/.test(document.getElementById('pick-open').textContent), 30);
    await typeForPick(tab, 'K2');
    await tab.pressKey('ArrowDown');
    await tab.pressEnter();
    await takeSteps(tab, ['50.25', '60.5'], 4);
    await expectTheNamesSketched(tab);
    await takeSteps(tab, [''], 6);
    await tab.waitFor(hasEnded, 30);
    expectTheProgramsBytes(
      await tab.evaluate(shownRun),
      inputOf(['1000.000', '2000.000', '1080.000', '2020.000', '50.25', '60.5', '']),
    );
    await untilKept(tab, 1);
    assert.match(
      (await tab.evaluate(keptTexts))[0],
      /A K1 \(1000\.000, 2000\.000\) · B K2 \(1080\.000, 2020\.000\)/,
    );
  });

  test('sends a number typed at A, never the point of that name', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await importFile(tab, kControl);
    await typeForPick(tab, '1001');
    assert.deepEqual(await tab.evaluate(pickNames), ['1001']);
    await tab.pressEnter();
    await tab.waitFor(() => document.querySelectorAll('#answers button:not([disabled])').length === 1, 30);
    assert.equal((await tab.evaluate(answersShown))[0], '1001');
    assert.equal(await tab.evaluate(textOf, 'name-a'), '');
  });
}

function defineChainCase(context) {
  test('starts the next intersection from P, and computes a second point from the same A and B', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await takeSteps(tab, ['0', '0', '100', '0', '60', '80']);
    await untilPoint(tab);
    await untilKept(tab, 1);
    await expectNoViolations(tab, 'with P kept and what can be done with it');
    assert.equal(await tab.evaluate(textOf, 'use-as-a'), 'Use P1 as A');
    await tab.click('#use-as-a');
    await tab.waitFor(() => document.querySelectorAll('#answers button:not([disabled])').length === 2, 30);
    assert.deepEqual((await tab.evaluate(answersShown)).slice(0, 2), ['36.000', '-48.000']);
    await takeSteps(tab, ['100', '0', '50', '70'], 2);
    await untilPoint(tab);
    await untilKept(tab, 2);
    await tab.click('#same-base');
    await tab.waitFor(() => document.querySelectorAll('#answers button:not([disabled])').length === 4, 30);
    await takeSteps(tab, ['55', '75', ''], 4);
    await tab.waitFor(hasEnded, 30);
    expectTheProgramsBytes(
      await tab.evaluate(shownRun),
      inputOf(['36.000', '-48.000', '100', '0', '55', '75', '']),
    );
    await untilKept(tab, 3);
    const [third, second, first] = await tab.evaluate(keptTexts);
    assert.match(first, /^.*P1.*A–P 60 · B–P 80/);
    assert.match(second, /P2.*A P1 \(36\.000, -48\.000\) · B \(100, 0\) · A–P 50 · B–P 70/);
    assert.match(third, /P3.*A P1 \(36\.000, -48\.000\) · B \(100, 0\) · A–P 55 · B–P 75/);
  });
}

function defineNamesCase(context) {
  test('offers the next name in the pattern of the last one given, keeps a description given before P, and tells a name taken', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await importFile(tab, kControl);
    assert.equal(await tab.evaluate(() => document.getElementById('p-name').value), 'P1');
    await tab.evaluate(() => {
      for (const [id, value] of [
        ['p-name', '2001'],
        ['p-description', 'stake'],
      ]) {
        const input = document.getElementById(id);
        input.value = value;
        input.dispatchEvent(new Event('change'));
      }
    });
    await takeSteps(tab, ['0', '0', '100', '0', '60', '80']);
    await untilKept(tab, 1);
    await tab.click('#start-over');
    await tab.waitFor(() => document.getElementById('p-name').value === '2002', 30);
    await takeSteps(tab, ['0', '0', '100', '0', '-60', '80']);
    await untilKept(tab, 2);
    await tab.evaluate(() => {
      const name = document.getElementById('p-name');
      name.value = 'K1';
      name.dispatchEvent(new Event('change'));
    });
    await tab.waitFor(
      () => /K1 is already a point of the book/.test(document.getElementById('status').textContent),
      30,
    );
    assert.deepEqual(
      await tab.evaluate(() =>
        [...document.querySelectorAll('#kept-list .kept-name')].map((n) => n.textContent),
      ),
      ['2002', '2001 · stake'],
    );
  });
}

function defineByHandCase(context) {
  test('adds a point by hand, refusing a coordinate the program does not read', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await tab.click('#add-point');
    await tab.waitFor(() => document.getElementById('point-save') !== null, 30);
    await expectNoViolations(tab, 'with a point given by hand');
    await tab.type('#known-name', 'H1');
    await tab.type('#known-x', '1000,5');
    await tab.type('#known-y', '2000');
    await tab.click('#point-save');
    await tab.waitFor(() => document.getElementById('point-problem').textContent !== '', 30);
    assert.equal(await tab.evaluate(textOf, 'point-problem'), 'X: the program reads no number in “1000,5”.');
    await tab.evaluate(() => {
      document.getElementById('known-x').value = '';
    });
    await tab.type('#known-x', '1000.5');
    await tab.click('#point-save');
    await untilKept(tab, 1);
    assert.match((await tab.evaluate(keptTexts))[0], /H1.*X 1000\.5 {2}Y 2000/);
  });
}

function defineFindCase(context) {
  test('changes and deletes an imported point, asking first when it is A of a result', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await importFile(tab, kControl);
    await typeForPick(tab, 'K2');
    await tab.click('#pick-0');
    await takeSteps(tab, ['1080', '2100', '60', '80'], 2);
    await untilKept(tab, 1);
    await tab.click('#find-point');
    await tab.waitFor(() => document.getElementById('find-name') !== null, 30);
    await tab.type('#find-name', 'K');
    await tab.waitFor(() => document.querySelectorAll('#found-points li').length === 3, 30);
    await expectNoViolations(tab, 'finding imported points');
    await tab.click('#found-points li:nth-child(2) button[aria-label="Delete: K2"]');
    assert.equal(
      await tab.evaluate(() => document.querySelector('#found-points li:nth-child(2) p').textContent),
      'K2 is A of P1. Delete K2?',
    );
    await tab.click('#found-points li:nth-child(2) button.confirm');
    await tab.waitFor(() => document.querySelectorAll('#found-points li').length === 2, 30);
    await tab.click('#found-points li:first-child button[aria-label="Edit: K1"]');
    await tab.waitFor(() => document.getElementById('known-description') !== null, 30);
    await tab.type('#known-description', ' hydrant');
    await tab.click('#point-save');
    await tab.waitFor(
      () => /K1: 1000\.000, 2000\.000 · FH hydrant/.test(document.getElementById('found-points').textContent),
      30,
    );
    await openPage(tab, server.url());
    await tab.waitFor(
      () => /3 known points imported/.test(document.getElementById('kept-imports').textContent),
      30,
    );
  });
}

// What the page downloads, caught in the page as the link is clicked.
function catchDownloads() {
  window.testDownloads = [];
  HTMLAnchorElement.prototype.click = function click() {
    const bytes = fetch(this.href).then((response) => response.arrayBuffer());
    window.testDownloads.push(
      bytes.then((read) => new TextDecoder('utf-8', { ignoreBOM: true }).decode(read)),
    );
  };
}

async function exported(tab) {
  await tab.click('#export');
  await tab.waitFor(() => document.getElementById('export-download') !== null, 30);
  await tab.click('#export-download');
  await tab.waitFor(() => window.testDownloads.length > 0, 30);
  return tab.evaluate(() => window.testDownloads.pop());
}

function defineExportCase(context) {
  test('exports the book as a CSV file that imports again as the same book', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await importFile(tab, kControl);
    await takeSteps(tab, ['0', '0', '100', '0', '60', '80']);
    await untilKept(tab, 1);
    await tab.evaluate(catchDownloads);
    const csv = await exported(tab);
    await expectNoViolations(tab, 'choosing what to export');
    const lines = csv.split('\r\n');
    assert.equal(lines[0], '\uFEFFName,X,Y,Height,Description,A,A X,A Y,B,B X,B Y,A-P,B-P,Side,Time');
    assert.equal(lines[1], '1001,5000.0,3000.0,,"a mark, painted",,,,,,,,,,');
    assert.match(
      lines.find((line) => line.startsWith('P1,')),
      /^P1,36\.000,-48\.000,,,,0,0,,100,0,60,80,left,\d{4}-/,
    );
    assert.equal(lines.at(-1), '', 'CRLF after the last row');
    await tab.evaluate(() => {
      window.testCopied = [];
      navigator.clipboard.writeText = (text) => Promise.resolve(window.testCopied.push(text));
    });
    await tab.click('#export-copy');
    await tab.waitFor(() => window.testCopied.length === 1, 30);
    const rows = (await tab.evaluate(() => window.testCopied[0])).split('\r\n');
    assert.equal(rows[0], lines[0].slice(1).replaceAll(',', '\t'), 'the same header, tabs between');
    assert.equal(rows[1], '1001\t5000.0\t3000.0\t\ta mark, painted\t\t\t\t\t\t\t\t\t\t');
    const file = path.join(files, 'exported.csv');
    writeFileSync(file, csv);
    await tab.click('#delete-all');
    await tab.click('#kept-confirm');
    await tab.waitFor(() => document.getElementById('kept-imports').hidden, 30);
    await importFile(tab, file);
    await tab.waitFor(
      () => /5 known points imported/.test(document.getElementById('kept-imports').textContent),
      30,
    );
    assert.equal(await exported(tab), csv, 'the book exported again');
  });
}

function defineUndoCase(context) {
  test('asks before deleting a point used as A, and undoes the delete', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await takeSteps(tab, ['0', '0', '100', '0', '60', '80']);
    await untilKept(tab, 1);
    await tab.click('#use-as-a');
    await takeSteps(tab, ['100', '0', '50', '70'], 2);
    await untilKept(tab, 2);
    await tab.click('#kept-list li:last-child button[aria-label^="Delete"]');
    await tab.waitFor(() => !document.getElementById('kept-question').hidden, 30);
    assert.equal(await tab.evaluate(textOf, 'kept-question-text'), 'P1 is A of P2. Delete it all the same?');
    await tab.click('#kept-confirm');
    await untilKept(tab, 1);
    await tab.waitFor(() => !document.getElementById('kept-undo-line').hidden, 30);
    await expectNoViolations(tab, 'offering to undo a delete');
    await tab.click('#kept-undo');
    await untilKept(tab, 2);
  });
}

// Whether this tab's draft holds `typed` in its input and `lines` lines:
// what is saved before the page goes.
function draftHolds(typed, lines) {
  const saved = JSON.parse(sessionStorage.getItem('intersect.draft') ?? 'null');
  return saved !== null && saved.typed === typed && saved.lines.length === lines;
}

// The intersection in progress as the page shows it.
const inProgress = () => ({
  answers: [...document.querySelectorAll('#answers .answer-value')].map((value) => value.textContent),
  prompt: document.getElementById('prompt').textContent,
  input: document.getElementById('answer').value,
});

function defineResumeCases(context) {
  test('goes on after a reload where it stopped, a correction under way', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await takeSteps(tab, ['1000', '2000', '1080']);
    await tab.waitFor(() => document.querySelectorAll('#answers button:not([disabled])').length === 3, 30);
    await tab.click('#answers button[data-question="2"]');
    await tab.evaluate(() => {
      document.getElementById('answer').value = '';
    });
    await tab.type('#answer', '202');
    await tab.waitFor(draftHolds, 30, '202', 3);
    await openPage(tab, server.url());
    await tab.waitFor(() => document.querySelectorAll('#answers button:not([disabled])').length === 3, 30);
    await tab.waitFor(() => !document.getElementById('cancel').hidden, 30);
    assert.deepEqual(await tab.evaluate(inProgress), {
      answers: ['1000', '2000', '1080', '–', '–', '–'],
      prompt: 'Correct: Enter the Y coordinate of point A',
      input: '202',
    });
    await tab.type('#answer', '0');
    await tab.pressEnter();
    await takeSteps(tab, ['2020', '50.25', '60.5', ''], 3);
    await tab.waitFor(hasEnded, 30);
    expectTheProgramsBytes(
      await tab.evaluate(shownRun),
      inputOf(['1000', '2020', '1080', '2020', '50.25', '60.5', '']),
    );
  });
}

// The tab is one of its own, since a tab once frozen stays hidden.
function defineDroppedTabCase(context) {
  test('goes on after the browser drops the tab in the middle of the dialogue', async (t) => {
    const { tab, server, engineName } = context;
    await freshPage(tab, server);
    const dropped = await tab.newTab();
    try {
      await openPage(dropped, server.url());
      await takeSteps(dropped, ['1000', '2000', '1080', '2020']);
      await dropped.waitFor(draftHolds, 30, '', 4);
      if (!(await dropped.dropAndReload(server.url()))) {
        t.skip(`${engineName}'s driver cannot drop a tab`);
        return;
      }
      await dropped.waitFor(
        () => document.querySelectorAll('#answers button:not([disabled])').length === 4,
        30,
      );
      await takeSteps(dropped, ['50.25', '60.5', ''], 4);
      await dropped.waitFor(hasEnded, 30);
      const input = inputOf(['1000', '2000', '1080', '2020', '50.25', '60.5', '']);
      expectTheProgramsBytes(await dropped.evaluate(shownRun), input);
    } finally {
      tab.errors.push(...dropped.errors);
      await dropped.close();
    }
  });
}

export function bookSuite(engineName) {
  describe(`the field book in ${engineName}`, () => {
    const context = { engineName };
    useEngine(context);
    defineLegacyCase(context);
    defineImportCase(context);
    definePickCases(context);
    defineFaultNamesCase(context);
    defineCancelCase(context);
    defineChainCase(context);
    defineNamesCase(context);
    defineByHandCase(context);
    defineFindCase(context);
    defineExportCase(context);
    defineUndoCase(context);
    defineResumeCases(context);
    defineDroppedTabCase(context);
    defineTimingCase(context);
    defineNoErrorsCase(context);
  });
}

// A job's list of known points: `count` rows, their names K1, K2, ...
function jobList(count) {
  const rows = ['Name,X,Y,Height,Description'];
  for (let i = 1; i <= count; ++i)
    rows.push(`K${i},${(5000 + i * 0.731).toFixed(3)},${(3000 + i * 0.417).toFixed(3)},,`);
  return `${rows.join('\r\n')}\r\n`;
}

const between = (from, to) => {
  const [start] = performance.getEntriesByName(from).slice(-1);
  const [end] = performance.getEntriesByName(to).slice(-1);
  return end.startTime - start.startTime;
};

function defineTimingCase(context) {
  test('imports a job of 10,000 points and lists them as a name is typed (measured)', async () => {
    const { tab, server, engineName } = context;
    await freshPage(tab, server);
    const file = path.join(files, 'job.csv');
    writeFileSync(file, jobList(10_000));
    const slowed = await tab.throttleCpu(4);
    try {
      await chooseFile(tab, file);
      const shown = await tab.evaluate(between, 'intersect-import-chosen', 'intersect-import-shown');
      await tab.click('#import-confirm');
      await tab.waitFor(() => performance.getEntriesByName('intersect-import-stored').length > 0, 60);
      const stored = await tab.evaluate(between, 'intersect-import-confirmed', 'intersect-import-stored');
      await tab.waitFor(() => document.getElementById('answer').getAttribute('role') === 'combobox', 60);
      const keystrokes = [];
      for (const key of ['K', '1', '2', '3', '4']) {
        await tab.type('#answer', key);
        await tab.waitFor(
          (n) => performance.getEntriesByName('intersect-pick-shown').length === n,
          30,
          keystrokes.length + 1,
        );
        keystrokes.push(await tab.evaluate(between, 'intersect-pick-typed', 'intersect-pick-shown'));
      }
      const times = { engine: engineName, slowed: slowed ? 4 : 1, shown, stored, keystrokes };
      writeFileSync(artifact(`book-times-${engineName}.json`), `${JSON.stringify(times)}\n`);
      console.error(
        `# ${engineName}${slowed ? ', processor slowed 4 times' : ''}: 10,000 points read and previewed in ` +
          `${shown.toFixed(1)} ms, stored in ${stored.toFixed(1)} ms; each keystroke's list in at most ` +
          `${Math.max(...keystrokes).toFixed(1)} ms`,
      );
      assert.deepEqual(await tab.evaluate(pickNames), ['K1234']);
    } finally {
      if (slowed) await tab.throttleCpu(1);
    }
  });
}
