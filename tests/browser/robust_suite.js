// The page through what goes wrong around it, in one engine: the offline
// copy that the browser clears or damages under a live worker, whole again
// after one visit online and then working offline at every address; a first
// visit whose module or engine.js fails (HTTP 404 or 500, a connection cut,
// a body cut short), told in words and recovered by "Try again" once the
// site serves again, with what was typed kept; a double click on an answer,
// which corrects that answer and no other; and what the page says of the
// browser's promise to keep its storage. Each case that needs a first visit
// or a server that goes away has a site of its own, on a port of its own,
// which to the browser is a site it has never seen.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { workedExample } from './cases.js';
import { expectNoViolations } from './field_actions.js';
import {
  kBuild,
  kNotReady,
  kPageAddresses,
  kReady,
  keptCopy,
  untilKept,
  untilOfflineWords,
} from './offline_actions.js';
import {
  askedBeyond,
  expectTheProgramsBytes,
  hasEnded,
  openPage,
  session,
  shownRun,
  takeSteps,
} from './page_actions.js';
import { site } from './reference.js';
import { serve } from './site_server.js';
import { defineNoErrorsCase, useEngine } from './suite_hooks.js';

const kExample = workedExample.steps.slice(0, 6);
const inputOf = (answers) => answers.map((answer) => `${answer}\n`).join('');

async function onASiteOfItsOwn(run) {
  const server = await serve(site, Buffer.alloc(0));
  try {
    await run(server);
  } finally {
    await server.stop();
  }
}

// What the browser may do to the offline copy behind the worker's back,
// each run in the page; `refetched` are the files the worker must fetch
// again for it, where that is all it may fetch.
const kHarms = [
  {
    name: 'the browser deleted its caches',
    harm: async () => {
      for (const name of await caches.keys()) await caches.delete(name);
    },
  },
  {
    name: 'a kept file was damaged',
    harm: async (cacheName) => {
      const cache = await caches.open(cacheName);
      await cache.put('icon-512.png', new Response('not the icon'));
    },
    refetched: ['icon-512.png'],
  },
];

function defineHealingCases(context) {
  for (const { name, harm, refetched } of kHarms) {
    test(`heals its offline copy when ${name}, and works offline after one visit online`, () =>
      onASiteOfItsOwn(async (server) => {
        const { tab } = context;
        await untilKept(tab, server);
        await untilOfflineWords(tab, kReady);
        await tab.evaluate(harm, kBuild.cache);
        const asked = server.requests.length;
        await openPage(tab, server.url());
        await untilOfflineWords(tab, kReady);
        assert.deepEqual(await tab.evaluate(keptCopy, kBuild), {
          caches: [kBuild.cache],
          files: kBuild.files,
        });
        const fetched = server.requests.slice(asked).filter((file) => file in kBuild.files);
        if (refetched) assert.deepEqual(fetched, refetched, 'what the worker fetched again');
        await server.stop();
        await tab.goOffline();
        try {
          for (const address of kPageAddresses) {
            const shown = await session(tab, workedExample.steps, server.url(address));
            expectTheProgramsBytes(shown, workedExample.input);
          }
        } finally {
          await tab.goOnline();
        }
      }));
  }
}

// How the two files of a load fail on a first visit, and the words for each.
const kFirstVisitFailures = [
  {
    file: 'intersect.wasm',
    how: 'missing',
    words: /this site does not have its program file, intersect\.wasm\.$/,
  },
  {
    file: 'intersect.wasm',
    how: 'error',
    words: /failed to send its program file, intersect\.wasm \(HTTP 500\)/,
  },
  {
    file: 'intersect.wasm',
    how: 'cut',
    words: /connection broke off before all of its program file, intersect\.wasm, had/,
  },
  { file: 'intersect.wasm', how: 'short', words: /its program file, intersect\.wasm, is damaged/ },
  { file: 'engine.js', how: 'missing', words: /does not have the part that runs its program, engine\.js\.$/ },
  {
    file: 'engine.js',
    how: 'error',
    words: /failed to send the part that runs its program, engine\.js \(HTTP 500\)/,
  },
  {
    file: 'engine.js',
    how: 'cut',
    words: /connection broke off before all of the part that runs its program, engine\.js,/,
  },
  { file: 'engine.js', how: 'short', words: /the part that runs its program, engine\.js, is damaged/ },
];

function loadState() {
  const again = document.getElementById('again');
  const answer = document.getElementById('answer');
  return {
    status: document.getElementById('status').textContent,
    inputDisabled: answer.disabled,
    typed: answer.value,
    againShown: again.hidden ? null : again.textContent,
  };
}

const panelAnswers = () =>
  [...document.querySelectorAll('#answers .answer-value')].map((value) => value.textContent);

// Two lines entered and a third typed while the file is on its way; then
// the failure, and the site serving again.
async function failFirstVisit(tab, server, { file, how, words }) {
  server.break(file, how);
  server.hold();
  await tab.open(server.url(), { whileLoading: true });
  for (const line of kExample.slice(0, 2)) {
    await tab.type('#answer', line);
    await tab.pressEnter();
  }
  await tab.type('#answer', kExample[2]);
  server.release();
  await tab.waitFor(() => document.getElementById('status').textContent !== '', 30);
  const { status, ...controls } = await tab.evaluate(loadState);
  assert.match(status, words);
  assert.deepEqual(controls, { inputDisabled: true, typed: kExample[2], againShown: 'Try again' });
  await untilOfflineWords(tab, kNotReady);
  await expectNoViolations(tab, 'after a failed first visit');
  server.mend();
}

function defineFirstVisitCases(context) {
  for (const failure of kFirstVisitFailures) {
    test(`recovers from a first visit whose ${failure.file} fails (${failure.how}), keeping what was typed`, () =>
      onASiteOfItsOwn(async (server) => {
        const { tab } = context;
        await failFirstVisit(tab, server, failure);
        await tab.click('#again');
        await tab.waitFor(askedBeyond, 30, 2);
        assert.deepEqual(await tab.evaluate(panelAnswers), [...kExample.slice(0, 2), '–', '–', '–', '–']);
        assert.equal((await tab.evaluate(loadState)).typed, kExample[2], 'the text in the input');
        await tab.pressEnter();
        await takeSteps(tab, [...kExample.slice(3), ''], 3);
        await tab.waitFor(hasEnded, 30);
        expectTheProgramsBytes(await tab.evaluate(shownRun), workedExample.input);
        await untilOfflineWords(tab, kReady);
      }));
  }
}

// Puts the input a row of the panel below the bottom of the screen, so that
// the focus a correction gives it scrolls the page by about that row before
// the second click: in Chromium and Firefox. WebKitGTK scrolls a focused
// input into view only after the second click, so there the case checks the
// double click alone. The input loses the focus first, as to a click
// elsewhere: Firefox brings a focused input back into view by itself.
function inputARowBelowView() {
  document.activeElement.blur();
  const box = (question) => document.querySelector(`[data-question="${question}"]`).getBoundingClientRect();
  const row = box(6).top - box(5).top;
  scrollBy(0, document.getElementById('answer').getBoundingClientRect().bottom - innerHeight - row);
}

function defineDoubleClickCase(context) {
  test('corrects the answer double-clicked and no other, though the first click moves the page', async () => {
    const { tab, server } = context;
    await openPage(tab, server.url());
    await takeSteps(tab, kExample);
    await tab.waitFor(() => !document.getElementById('point').hidden, 30);
    await tab.evaluate(inputARowBelowView);
    await tab.doubleClick('#answers button[data-question="5"]');
    await tab.waitFor(() => !document.getElementById('cancel').hidden, 30);
    const correcting = () => ({
      prompt: document.getElementById('prompt').textContent,
      focused: document.activeElement.id,
      typed: document.getElementById('answer').value,
    });
    assert.deepEqual(await tab.evaluate(correcting), {
      prompt: 'Correct: Enter the length between the points A and P',
      focused: 'answer',
      typed: kExample[4],
    });
    await tab.evaluate(() => {
      document.getElementById('answer').value = '';
    });
    await tab.type('#answer', '50.5');
    await tab.pressEnter();
    await tab.waitFor(
      () => document.querySelector('[data-question="5"] .answer-value').textContent === '50.5',
      30,
    );
    await takeSteps(tab, [''], 6);
    await tab.waitFor(hasEnded, 30);
    expectTheProgramsBytes(
      await tab.evaluate(shownRun),
      inputOf([...kExample.slice(0, 4), '50.5', kExample[5], '']),
    );
  });
}

// The words on lasting storage, once the page has had its answer; null
// while it says nothing.
async function lastingWords(tab) {
  await tab.waitFor(() => performance.getEntriesByName('intersect-lasting').length > 0, 30);
  return tab.evaluate(() => {
    const lasting = document.getElementById('lasting');
    return lasting.hidden ? null : lasting.textContent;
  });
}

// The browser's answer, where the driver can give it (Chromium's and
// Firefox's); WebKitGTK has no such question, which the page says too.
function defineLastingStorageCases(context) {
  const kAnswers = [
    { granted: false, words: /^The browser did not agree to keep these for good: / },
    { granted: true, words: null },
  ];
  for (const { granted, words } of kAnswers) {
    test(`says plainly whether the browser keeps what it stores for good: ${granted ? 'yes' : 'no'}`, () =>
      onASiteOfItsOwn(async (server) => {
        const { tab } = context;
        const answered = await tab.answerLastingStorage(server.url(), granted);
        await openPage(tab, server.url());
        const said = await lastingWords(tab);
        if (!answered) assert.match(said, /^This browser may clear these, /);
        else if (words === null) assert.equal(said, null);
        else assert.match(said, words);
      }));
  }
}

// What a browser reports by itself of a load that a case made fail on
// purpose: Chromium each failed request of the two files, Firefox a module
// refused for the type of an error page.
const kStaged = new RegExp(
  '^recovers from a first visit whose [^:]*: (' +
    'console error: Failed to load resource: .* \\S+/(intersect\\.wasm|engine\\.js)(\\?attempt=\\d+)?' +
    '|page error: Loading module from “\\S+/engine\\.js(\\?attempt=\\d+)?” was blocked because of a disallowed MIME type .*' +
    ')$',
);

export function robustSuite(engineName) {
  describe(`the page through failures in ${engineName}`, () => {
    const context = { engineName };
    useEngine(context);
    defineHealingCases(context);
    defineFirstVisitCases(context);
    defineDoubleClickCase(context);
    defineLastingStorageCases(context);
    defineNoErrorsCase(context, kStaged);
  });
}
