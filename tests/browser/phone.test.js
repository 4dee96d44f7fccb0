// The page on a phone's screen, in Chromium's phone emulation: the question
// and the input in view after every Enter, and P's lines with at least a
// part of its sketch after the sixth, upright, with the on-screen keyboard
// up (the screen less its 290 pixels), on its side with the keyboard up
// too (half the height), 320 pixels wide (a 640-pixel window at 200 %
// zoom), and at twice the reader's text size; no number broken inside; the
// hints with the input still in view; every status in view where it is
// said; no sideways scrolling 320 pixels wide; type that follows the
// reader's own size; the dark scheme; what Chromium needs to install it;
// and a double tap on Enter, whose first tap moves the page, taken as one
// tap. Screenshots of each screen go to INTERSECT_ARTIFACTS.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';
import { workedExample } from './cases.js';
import { injectScript } from './engines.js';
import {
  askedBeyond,
  expectTheProgramsBytes,
  hasEnded,
  openPage,
  session,
  shownRun,
  takeSteps,
} from './page_actions.js';
import { artifact } from './reference.js';
import { defineNoErrorsCase, useEngine } from './suite_hooks.js';

const root = path.resolve(import.meta.dirname, '../..');
const kKeyboard = 290;
// On its side the keyboard takes half the screen's height.
const kScreens = [
  { name: 'upright 360x740', width: 360, height: 740 },
  { name: 'upright 412x915', width: 412, height: 915 },
  { name: 'keyboard up 360x740', width: 360, height: 740 - kKeyboard },
  { name: 'keyboard up 412x915', width: 412, height: 915 - kKeyboard },
  { name: 'on its side 740x360', width: 740, height: 360 },
  { name: 'on its side, keyboard up 740x360', width: 740, height: 180 },
  { name: 'on its side, keyboard up 915x412', width: 915, height: 206 },
  { name: '320 wide, as a 640-pixel window at 200 % zoom', width: 320, height: 568 },
  { name: 'twice the text size 360x740', width: 360, height: 740, text: 32 },
  { name: 'twice the text size, keyboard up 360x740', width: 360, height: 740 - kKeyboard, text: 32 },
  { name: 'twice the text size 412x915', width: 412, height: 915, text: 32 },
];
// Grid coordinates of seven digits, negative, with lengths of centimetres.
const kLongNumbers = ['-5432109.12', '-1234567.89', '-5432109.42', '-1234568.29', '0.25', '0.35'];

// The elements of which no part lies in what the visual viewport shows.
function noneInView(ids) {
  const { offsetTop, height } = window.visualViewport;
  return ids.filter((id) => {
    const box = document.getElementById(id).getBoundingClientRect();
    return box.bottom <= offsetTop || box.top >= offsetTop + height || box.height === 0;
  });
}

// The numbers of the panel and of P broken across lines: an inline element
// has a box for each piece of it, and those of one line share their top.
function brokenNumbers() {
  return [...document.querySelectorAll('.answer-value, .unbroken')]
    .filter((element) => new Set([...element.getClientRects()].map((box) => Math.round(box.top))).size > 1)
    .map((element) => element.textContent);
}

// The elements whose boxes lie outside what the visual viewport shows.
function outOfView(ids) {
  const { offsetTop, offsetLeft, height, width } = window.visualViewport;
  return ids.filter((id) => {
    const box = document.getElementById(id).getBoundingClientRect();
    const inside =
      box.top >= offsetTop - 1 &&
      box.bottom <= offsetTop + height + 1 &&
      box.left >= offsetLeft - 1 &&
      box.right <= offsetLeft + width + 1;
    return !inside;
  });
}

const scrollsSideways = () => document.documentElement.scrollWidth > document.documentElement.clientWidth;

// The reader's own text size, in pixels (16 is the browser's default).
async function setTextSize(tab, pixels) {
  const client = await tab.page.createCDPSession();
  await client.send('Page.setFontSizes', { fontSizes: { standard: pixels } });
}

// Enters `answers`, checking after each Enter that the question and the
// input are in view, and after the sixth P's lines and some of its sketch.
async function enterInView(tab, answers) {
  for (const [i, answer] of answers.entries()) {
    await tab.waitFor(askedBeyond, 30, i);
    await tab.type('#answer', answer);
    await tab.pressEnter();
    await tab.waitFor(askedBeyond, 30, i + 1);
    if (i < 5)
      assert.deepEqual(await tab.evaluate(outOfView, ['prompt', 'answer']), [], `after answer ${i + 1}`);
  }
  await tab.waitFor(() => !document.getElementById('sketch').hasAttribute('hidden'), 30);
  assert.deepEqual(await tab.evaluate(outOfView, ['point-x', 'point-y']), [], 'after the sixth answer');
  assert.deepEqual(await tab.evaluate(noneInView, ['sketch']), [], 'the sketch after the sixth answer');
  assert.deepEqual(await tab.evaluate(brokenNumbers), []);
}

function defineInViewCases(context) {
  for (const screen of kScreens) {
    test(`keeps the question and the input in view, and P with its sketch after the sixth answer: ${screen.name}`, async () => {
      const { tab, server } = context;
      await tab.setViewport({ width: screen.width, height: screen.height });
      await setTextSize(tab, screen.text ?? 16);
      try {
        await tab.open(server.url());
        await enterInView(tab, workedExample.steps.slice(0, 6));
        await tab.screenshot(artifact(`phone ${screen.name}.png`));
        await tab.open(server.url());
        await enterInView(tab, kLongNumbers);
        await tab.screenshot(artifact(`phone ${screen.name}, seven digits.png`));
      } finally {
        await setTextSize(tab, 16);
      }
    });
  }
}

// The hints before a line, the statuses and the end, each where the user
// is looking: a phone 412 by 915 with the keyboard up.
function defineWhereLookingCases(context) {
  test('keeps the input in view below a hint, and says each status where the user looks', async () => {
    const { tab, server } = context;
    await tab.setViewport({ width: 412, height: 915 - kKeyboard });
    await tab.open(server.url());
    for (const line of ['12,5', '60 5']) {
      await tab.waitFor(askedBeyond, 30, 0);
      await tab.type('#answer', line);
      await tab.pressEnter();
      await tab.waitFor(() => !document.getElementById('hint').hidden, 30);
      assert.deepEqual(await tab.evaluate(outOfView, ['hint', 'answer']), [], line);
      await tab.screenshot(artifact(`phone hint ${line}.png`));
      await tab.click('#retype');
      await tab.evaluate(() => {
        document.getElementById('answer').value = '';
      });
    }
    await enterInView(tab, workedExample.steps.slice(0, 6));
    await tab.click('#copy');
    await tab.waitFor(() => /copied|copy/.test(document.getElementById('status').textContent), 30);
    assert.deepEqual(await tab.evaluate(outOfView, ['status', 'copy']), [], 'after Copy');
    await tab.click('#answer');
    await tab.pressEnter();
    await tab.waitFor(() => /^Finished/.test(document.getElementById('status').textContent), 30);
    assert.deepEqual(await tab.evaluate(outOfView, ['status', 'again']), [], 'at the end');
    assert.equal(
      await tab.evaluate(() => document.getElementById('prompt').hidden),
      true,
      'a question left standing',
    );
  });
}

function defineReflowCases(context) {
  test('scrolls nothing sideways 320 pixels wide, as at 200 % zoom, and keeps its targets big', async () => {
    const { tab, server } = context;
    await tab.setViewport({ width: 320, height: 568 });
    await tab.open(server.url());
    assert.equal(await tab.evaluate(scrollsSideways), false, 'at the start');
    for (const [i, answer] of workedExample.steps.slice(0, 6).entries()) {
      await tab.waitFor(askedBeyond, 30, i);
      await tab.type('#answer', answer);
      await tab.pressEnter();
    }
    await tab.waitFor(() => !document.getElementById('point').hidden, 30);
    assert.equal(await tab.evaluate(scrollsSideways), false, 'with the result and the kept list');
    const input = await tab.evaluate(() => document.getElementById('answer').getBoundingClientRect().height);
    assert.ok(input >= 44, `the input is ${input} pixels high`);
  });

  test("sets its type in the reader's own size", async () => {
    const { tab, server } = context;
    const client = await tab.page.createCDPSession();
    await client.send('Page.setFontSizes', { fontSizes: { standard: 32 } });
    await tab.open(server.url());
    const size = await tab.evaluate(() => getComputedStyle(document.documentElement).fontSize);
    await client.send('Page.setFontSizes', { fontSizes: { standard: 16 } });
    assert.equal(size, '40px');
  });
}

function defineSchemeAndInstallCases(context) {
  test('keeps the dark scheme, with no violation of axe-core, at the start and with the sketch', async () => {
    const { tab, server } = context;
    const axe = readFileSync(path.join(root, 'node_modules/axe-core/axe.min.js'), 'utf8');
    const violations = () => window.axe.run().then((r) => r.violations.map((v) => v.id));
    await tab.setViewport({ width: 390, height: 844 });
    await tab.page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    try {
      await tab.open(server.url());
      const background = await tab.evaluate(() => getComputedStyle(document.body).backgroundColor);
      await tab.evaluate(injectScript, axe);
      assert.deepEqual(await tab.evaluate(violations), [], 'at the start');
      await enterInView(tab, workedExample.steps.slice(0, 6));
      await tab.screenshot(artifact('phone dark scheme.png'));
      assert.deepEqual(await tab.evaluate(violations), [], 'with the sketch');
      assert.equal(background, 'rgb(0, 0, 0)');
    } finally {
      await tab.page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
    }
  });

  test('is installable, with the icons a phone needs', async () => {
    const { tab, server } = context;
    await tab.open(server.url());
    await tab.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    const client = await tab.page.createCDPSession();
    const { installabilityErrors } = await client.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const icons = await tab.evaluate(async () => {
      const manifest = await (await fetch('manifest.webmanifest')).json();
      const touch = document.querySelector('link[rel="apple-touch-icon"]').getAttribute('href');
      const names = [
        ...manifest.icons.map((icon) => icon.src),
        touch,
        ...manifest.screenshots.map((s) => s.src),
      ];
      return Promise.all(names.map(async (name) => [name, (await fetch(name)).status]));
    });
    for (const [name, status] of icons) assert.equal(status, 200, name);
  });
}

// Scrolls the page so that, once the tap on Enter has brought the form to
// the bottom of the screen (keepInView), an answer of the panel lies where
// Enter was; returns that place, or null where the page is too short.
// What the program writes meanwhile grows the page above the panel, which
// moves the panel and the form alike.
function scrollAnAnswerUnderEnter() {
  const inPage = (element) => {
    const box = element.getBoundingClientRect();
    return { left: box.left, right: box.right, y: box.top + box.height / 2 + scrollY };
  };
  const enter = inPage(document.getElementById('enter'));
  const x = (enter.left + enter.right) / 2;
  const settled = document.getElementById('entry').getBoundingClientRect().bottom + scrollY - innerHeight;
  const lowest = document.documentElement.scrollHeight - innerHeight;
  for (const question of [4, 2]) {
    const answer = inPage(document.querySelector(`[data-question="${question}"]`));
    const from = settled + enter.y - answer.y;
    if (answer.left <= x && x <= answer.right && from <= lowest) {
      scrollTo(0, from);
      return { x, y: enter.y - scrollY };
    }
  }
  return null;
}

function afterTheTaps(x, y) {
  return {
    under: document.elementFromPoint(x, y)?.closest('[data-question]') ? 'an answer' : 'no answer',
    correcting: !document.getElementById('cancel').hidden,
    focused: document.activeElement.id,
  };
}

function defineDoubleTapCase(context) {
  test('takes two taps on Enter 100 ms apart as one, though the first brings an answer under the finger', async () => {
    const { tab, server } = context;
    const steps = workedExample.steps;
    await tab.setViewport({ width: 360, height: 740 });
    // Two results kept below the form, which give the page room to move.
    for (let i = 0; i < 2; ++i) await session(tab, ['\u22125'], server.url());
    await openPage(tab, server.url());
    await takeSteps(tab, steps.slice(0, 3));
    await tab.type('#answer', steps[3]);
    const place = await tab.evaluate(scrollAnAnswerUnderEnter);
    assert.notEqual(place, null, 'no room for an answer to come under Enter');
    await tab.tapAt(place.x, place.y);
    await sleep(100);
    await tab.tapAt(place.x, place.y);
    // Time for what the second tap would start.
    await sleep(500);
    assert.deepEqual(await tab.evaluate(afterTheTaps, place.x, place.y), {
      under: 'an answer',
      correcting: false,
      focused: 'answer',
    });
    await takeSteps(tab, steps.slice(4), 4);
    await tab.waitFor(hasEnded, 30);
    expectTheProgramsBytes(await tab.evaluate(shownRun), workedExample.input);
  });
}

const sleep = (ms) =>
  new Promise((resolve) => {
    setTimeout(resolve, ms);
  });

describe('the page on a phone, in chromium', () => {
  const context = { engineName: 'chromium' };
  useEngine(context);
  defineInViewCases(context);
  defineWhereLookingCases(context);
  defineReflowCases(context);
  defineSchemeAndInstallCases(context);
  defineDoubleTapCase(context);
  defineNoErrorsCase(context);
});
