// Two tabs of the page in one engine, sharing the device's storage: both
// finish an intersection in the same millisecond, their clocks stopped at
// the same moment, and each keeps its own result, sees the other's without
// a reload, and names it apart. Any page error or console error fails.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { workedExample } from './cases.js';
import { freshPage, openPage, takeSteps } from './page_actions.js';
import { defineNoErrorsCase, useEngine } from './suite_hooks.js';

const kExample = workedExample.steps.slice(0, 6);
const kCount = () => document.querySelectorAll('#kept-list li').length;

// Stops the page's clock, as two tabs started in the same millisecond see
// it, or a browser whose clock is coarse.
function stopClock(at) {
  Date.now = () => at;
}

// Enters `answer` at the wall-clock moment `at` (the page's own clock is
// stopped): a timer wakes the tab well before, since a tab behind another
// may have its timers held back by up to a second (Firefox), and it waits
// out the rest.
function enterAt(at, answer) {
  const wallClock = () => performance.timeOrigin + performance.now();
  setTimeout(
    () => {
      while (wallClock() < at) {
        // The moment itself, to the millisecond.
      }
      document.getElementById('answer').value = answer;
      document.getElementById('entry').requestSubmit();
    },
    Math.max(0, at - wallClock() - 1500),
  );
}

// When the sixth answer went to the program, on the clock both tabs share.
const sixthEnter = () =>
  performance.timeOrigin + performance.getEntriesByName('intersect-enter')[5].startTime;

const keptNames = () =>
  [...document.querySelectorAll('#kept-list .kept-name')].map((name) => name.textContent).sort();

async function untilFiveAnswered(tab) {
  await takeSteps(tab, kExample.slice(0, 5));
  await tab.waitFor(() => document.querySelectorAll('#answers button:not([disabled])').length === 5, 30);
}

export function tabsSuite(engineName) {
  describe(`two tabs of the page in ${engineName}`, () => {
    const context = { engineName };
    useEngine(context);

    test('keeps both results of two tabs that finish in the same millisecond, and shows each in both', async () => {
      const { tab, server } = context;
      await freshPage(tab, server);
      const second = await tab.newTab();
      try {
        await openPage(second, server.url());
        const now = Date.now();
        for (const each of [tab, second]) {
          await each.evaluate(stopClock, now);
          await untilFiveAnswered(each);
        }
        const at = Date.now() + 2500;
        for (const each of [tab, second]) await each.evaluate(enterAt, at, kExample[5]);
        for (const each of [tab, second])
          await each.waitFor((n) => document.querySelectorAll('#kept-list li').length === n, 30, 2);
        const [first, last] = await Promise.all([tab, second].map((each) => each.evaluate(sixthEnter)));
        console.error(
          `# ${engineName}: the two tabs entered their sixth answers ${Math.abs(first - last).toFixed(1)} ms apart`,
        );
        assert.deepEqual(await tab.evaluate(keptNames), ['P1', 'P2']);
        assert.deepEqual(await second.evaluate(keptNames), ['P1', 'P2']);
        await openPage(tab, server.url());
        assert.equal(await tab.evaluate(kCount), 2, 'both, after a reload');
      } finally {
        tab.errors.push(...second.errors);
        await second.close();
      }
    });

    defineDuplicateCase(context);
    defineNoErrorsCase(context);
  });
}

// A duplicated tab starts with a copy of the other's session storage, and
// so with its intersection in progress: each must keep its own P.
function defineDuplicateCase(context) {
  test('keeps the points of a tab and of its duplicate, made before P', async () => {
    const { tab, server } = context;
    await freshPage(tab, server);
    await takeSteps(tab, kExample.slice(0, 4));
    await tab.waitFor(
      () => JSON.parse(sessionStorage.getItem('intersect.draft') ?? '{}').lines?.length === 4,
      30,
    );
    const draft = await tab.evaluate(() => sessionStorage.getItem('intersect.draft'));
    const second = await tab.newTab();
    try {
      await openPage(second, server.url());
      await second.evaluate((copied) => sessionStorage.setItem('intersect.draft', copied), draft);
      await openPage(second, server.url());
      await second.waitFor(
        () => document.querySelectorAll('#answers button:not([disabled])').length === 4,
        30,
      );
      await takeSteps(second, ['55', '65'], 4);
      await takeSteps(tab, ['50', '60'], 4);
      for (const each of [tab, second])
        await each.waitFor((n) => document.querySelectorAll('#kept-list li').length === n, 30, 2);
    } finally {
      tab.errors.push(...second.errors);
      await second.close();
    }
  });
}
