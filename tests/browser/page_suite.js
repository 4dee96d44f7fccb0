// The page in one engine, as a person uses it: the table of cases typed or
// pasted, each giving the Linux program's bytes through a pipe and the
// module's own report; a module that cannot be loaded or breaks down; a
// rebuilt site that replaces what the browser keeps; the page without the
// network; and the time from a warm load to the first prompt, beside the
// floor of any page in the same browser. Any page error or console error
// fails the suite. Screenshots and times go to INTERSECT_ARTIFACTS.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';
import { cases, workedExample } from './cases.js';
import { expectTheWords } from './outcome_checks.js';
import { kPageAddresses, untilKept } from './offline_actions.js';
import { expectTheProgramsBytes, openPage, session } from './page_actions.js';
import { artifact, site } from './reference.js';
import { defineNoErrorsCase, useEngine } from './suite_hooks.js';

const root = path.resolve(import.meta.dirname, '../..');
const kWarmLoads = 15;

// A module that ends with `unreachable` after one prompt and one read: a
// module that breaks down in the middle of a dialogue. Made by binaryen from
// its text, with Asyncify for its read, as the build makes intersect.wasm.
function failingModule() {
  const directory = mkdtempSync(path.join(os.tmpdir(), 'intersect-failing-'));
  const built = path.join(directory, 'failing.wasm');
  execFileSync('wasm-as', [path.join(import.meta.dirname, 'failing.wat'), '-o', built]);
  execFileSync('wasm-opt', [
    '--asyncify',
    '--pass-arg=asyncify-imports@wasi_snapshot_preview1.fd_read',
    built,
    '-o',
    built,
  ]);
  const bytes = readFileSync(built);
  rmSync(directory, { recursive: true, force: true });
  return bytes;
}

// Another build of the site: the same files with one more line in the
// document, and its service worker made again by the build's own step.
function rebuiltSite() {
  const directory = mkdtempSync(path.join(os.tmpdir(), 'intersect-rebuilt-'));
  cpSync(site, directory, { recursive: true });
  const index = path.join(directory, 'index.html');
  writeFileSync(
    index,
    readFileSync(index, 'utf8').replace('<head>', '<head>\n<meta name="build" content="rebuilt">'),
  );
  const kept = JSON.parse(/^const kBuild = (.*);$/m.exec(readFileSync(path.join(site, 'sw.js'), 'utf8'))[1]);
  execFileSync(process.execPath, [
    path.join(root, 'web/tools/stamp_service_worker.mjs'),
    path.join(root, 'web/worker/service_worker.js'),
    directory,
    path.join(directory, 'sw.js'),
    ...Object.keys(kept.files),
  ]);
  return directory;
}

// The name of the cache that the worker of the site in `directory` keeps
// its build in.
const cacheOf = (directory) =>
  JSON.parse(/^const kBuild = (.*);$/m.exec(readFileSync(path.join(directory, 'sw.js'), 'utf8'))[1]).cache;

// Whether the worker of the build that keeps `cache` is in charge, and the
// caches of every other build are gone.
async function inCharge(cache) {
  const registration = await navigator.serviceWorker.ready;
  return registration.active?.state === 'activated' && (await caches.keys()).join() === cache;
}

// A visit that finds a new build of the site (in `directory`), and the next
// one, which that build serves: by then the worker that found it is in
// charge. Told by its cache, not by the worker at the first visit's load,
// which may already be the new one.
async function untilRebuilt(tab, server, directory) {
  await openPage(tab, server.url());
  await tab.waitFor(inCharge, 60, cacheOf(directory));
  await openPage(tab, server.url());
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

function writeTimes({ engineName, times }) {
  writeFileSync(artifact(`times-${engineName}.json`), `${JSON.stringify(times, null, 2)}\n`);
}

function defineDialogueCases(context) {
  for (const c of cases) {
    test(`gives the Linux program's bytes: ${c.name}`, async () => {
      const { tab, server, times } = context;
      expectTheProgramsBytes(await session(tab, c.steps, server.url()), c.input);
      await expectTheWords(tab, c);
      assert.equal(await tab.evaluate(moduleFetches), 1, 'the module is fetched once a load');
      times.toPoint.push(...(await tab.evaluate(sixthEnterToPoint)));
      times.toDrawn.push(...(await tab.evaluate(sixthEnterToDrawn)));
      if (c.picture) await tab.screenshot(artifact(`${c.picture} ${context.engineName}.png`));
    });
  }
}

function defineTimingCase(context) {
  test('asks at once on a warm load, measured beside the floor of any page', async () => {
    const { engineName, tab, server, times } = context;
    await session(tab, workedExample.steps, server.url());
    await tab.screenshot(artifact(`session-${engineName}.png`));
    for (let i = 0; i <= kWarmLoads; ++i) {
      const load = await momentsOfALoad(tab, server.url());
      const floor = await floorOfALoad(tab, server.url('floor.html'));
      if (i === 0) continue;
      times.firstPrompt.push(load.ready);
      times.moduleWrites.push(load.moduleWrites);
      times.floor.push(floor);
    }
    const [prompt, module, floor] = [times.firstPrompt, times.moduleWrites, times.floor].map(median);
    console.error(
      `# ${engineName}: first prompt with a live input ${prompt.toFixed(1)} ms, floor ${floor.toFixed(1)} ms, ` +
        `ratio ${(prompt / floor).toFixed(2)}; the module's own first words ${module.toFixed(1)} ms ` +
        `(medians of ${kWarmLoads} warm loads)`,
    );
  });
}

// What the browser keeps of the site, replaced by a rebuilt site; the
// results kept stay.
function defineKeptCopyCases(context) {
  test('a rebuilt site replaces what the browser keeps', async () => {
    const { tab, server } = context;
    const rebuilt = rebuiltSite();
    await untilKept(tab, server);
    const kept = await tab.evaluate(bookCount);
    server.rebuildAs(rebuilt);
    await untilRebuilt(tab, server, rebuilt);
    const rebuiltPage = () => document.querySelector('meta[name="build"]') !== null;
    assert.ok(await tab.evaluate(rebuiltPage), 'the page of the rebuilt site');
    assert.equal(await tab.evaluate(bookCount), kept, 'the results kept before the update');
    server.rebuildAs(site);
    await untilRebuilt(tab, server, site);
    assert.ok(!(await tab.evaluate(rebuiltPage)), 'the page of the site built first');
    assert.equal((await tab.evaluate(() => caches.keys())).length, 1, 'the caches of builds before kept');
    rmSync(rebuilt, { recursive: true, force: true });
  });
}

// Enough kept to work without the network, at every address of the page.
function defineOfflineCase(context) {
  test('works without the network once it has been loaded', async () => {
    const { engineName, tab, server } = context;
    await untilKept(tab, server);
    const addresses = kPageAddresses.map((address) => server.url(address));
    const kept = await tab.evaluate(bookCount);
    await server.stop();
    const offline = await tab.goOffline();
    console.error(`# ${engineName}: server gone${offline ? ', network switched off' : ''}`);
    for (const address of addresses) {
      expectTheProgramsBytes(await session(tab, workedExample.steps, address), workedExample.input);
      assert.equal(await tab.evaluate(moduleFetches), 1, `${address}: the module is fetched once a load`);
    }
    // A result kept for each run offline.
    await tab.waitFor(bookCount, 30, kept + addresses.length);
  });
}

export function pageSuite(engineName) {
  describe(`the page in ${engineName}`, () => {
    const context = {
      engineName,
      times: { firstPrompt: [], moduleWrites: [], floor: [], toPoint: [], toDrawn: [], toOther: [] },
    };
    useEngine(context, { failingModule, closing: writeTimes });
    defineDialogueCases(context);
    defineFailureCases(context);
    defineTimingCase(context);
    defineKeptCopyCases(context);
    defineOfflineCase(context);
    defineNoErrorsCase(context, kStagedFailure);
  });
}

// The cases where the module cannot run: each must be told in words, with
// the controls back where a new run can start.
function defineFailureCases(context) {
  const kinds = [
    { variant: 'missing', words: /does not have its program file/ },
    { variant: 'damaged', words: /is damaged/ },
    { variant: 'cut', words: /no network connection/ },
  ];
  for (const { variant, words } of kinds) {
    test(`says so when the module is ${variant}`, async () => {
      const { tab, server } = context;
      await tab.open(server.url(`${variant}/`));
      await tab.waitFor(() => document.getElementById('status').textContent !== '', 30);
      const { status, ...controls } = await tab.evaluate(controlsState);
      assert.match(status, words);
      assert.deepEqual(controls, { inputDisabled: true, againShown: 'Try again' });
    });
  }
  test('says so when the module breaks down in the middle of a dialogue', async () => {
    const { tab, server } = context;
    await tab.open(server.url('failing/'));
    await tab.waitFor(() => !document.getElementById('answer').disabled, 30);
    await tab.type('#answer', '1000');
    await tab.pressEnter();
    await tab.waitFor(() => document.getElementById('status').textContent !== '', 30);
    const { status, ...controls } = await tab.evaluate(controlsState);
    assert.match(status, /stopped unexpectedly/);
    assert.deepEqual(controls, { inputDisabled: true, againShown: 'New intersection' });
    await tab.click('#again');
    await tab.waitFor(() => !document.getElementById('answer').disabled, 30);
    assert.deepEqual(await tab.evaluate(controlsState), {
      status: '',
      inputDisabled: false,
      againShown: null,
    });
  });
}

// What a browser reports on its console by itself when a load fails that a
// case staged on purpose.
const kStagedFailure = /Failed to load (resource.*|‘[^’]*)\/(missing|damaged|cut)\//;

function controlsState() {
  const again = document.getElementById('again');
  return {
    status: document.getElementById('status').textContent,
    inputDisabled: document.getElementById('answer').disabled,
    againShown: again.hidden ? null : again.textContent,
  };
}

// How many records the field book keeps, read from its database in the
// page; 0 where it has none yet (an open that would make it is called off,
// so that the page makes it as its own). With `wanted`, whether it keeps
// that many, for a wait.
async function bookCount(wanted) {
  const db = await new Promise((resolve) => {
    const request = indexedDB.open('intersect');
    request.onupgradeneeded = () => request.transaction.abort();
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(null);
  });
  if (db === null) return wanted === undefined ? 0 : wanted === 0;
  const count = await new Promise((resolve) => {
    db.transaction('book').objectStore('book').count().onsuccess = (event) => resolve(event.target.result);
  });
  db.close();
  return wanted === undefined ? count : count === wanted;
}

function moduleFetches() {
  return performance.getEntriesByType('resource').filter((entry) => entry.name.endsWith('/intersect.wasm'))
    .length;
}

// From the sixth line entered to the program's write that holds P's Y line:
// the page marks both, and its screen tells which write that is.
function sixthEnterToPoint() {
  const enters = performance.getEntriesByName('intersect-enter');
  const writes = performance.getEntriesByName('intersect-write');
  const pieces = [...document.querySelectorAll('#screen .out, #screen .error')];
  const point = pieces.findIndex((piece) => piece.textContent.includes('Y = '));
  if (enters.length < 6 || point < 0 || writes.length !== pieces.length) return [];
  return [writes[point].startTime - enters[5].startTime];
}

// From the sixth line entered to P's sketch drawn, on the page's marks.
function sixthEnterToDrawn() {
  const enters = performance.getEntriesByName('intersect-enter');
  const drawn = performance.getEntriesByName('intersect-drawn');
  if (enters.length < 6 || drawn.length !== 1) return [];
  return [drawn[0].startTime - enters[5].startTime];
}

// When the page took typing, its first question already shown, and when
// the module, running, wrote that question itself.
async function momentsOfALoad(tab, address) {
  await openPage(tab, address);
  return tab.evaluate(() => ({
    ready: performance.getEntriesByName('intersect-ready')[0].startTime,
    moduleWrites: performance.getEntriesByName('intersect-write')[0].startTime,
  }));
}

async function floorOfALoad(tab, address) {
  await tab.open(address);
  return tab.evaluate(() => window.floor);
}
