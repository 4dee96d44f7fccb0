// The page through what goes wrong around it, in one engine: the offline
// copy that the browser clears or damages under a live worker, whole again
// after one visit online and then working offline at every address; and
// what the page says of the browser's promise to keep its storage. Each
// case that needs a first visit or a server that goes away has a site of
// its own, on a port of its own, which to the browser is a site it has
// never seen.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { workedExample } from './cases.js';
import { kBuild, kPageAddresses, kReady, keptCopy, untilKept, untilOfflineWords } from './offline_actions.js';
import { expectTheProgramsBytes, openPage, session } from './page_actions.js';
import { site } from './reference.js';
import { serve } from './site_server.js';
import { defineNoErrorsCase, useEngine } from './suite_hooks.js';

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

export function robustSuite(engineName) {
  describe(`the page through failures in ${engineName}`, () => {
    const context = { engineName };
    useEngine(context);
    defineHealingCases(context);
    defineLastingStorageCases(context);
    defineNoErrorsCase(context);
  });
}
