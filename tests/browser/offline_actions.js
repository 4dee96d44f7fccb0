// What the cases of the offline copy share: visits until a worker keeps the
// site, the page's words on that copy, and what the browser keeps of it.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { openPage } from './page_actions.js';
import { site } from './reference.js';

// The files that the build's worker keeps, by name, with their SHA-256,
// and the name of its cache: its kBuild.
export const kBuild = JSON.parse(
  /^const kBuild = (.*);$/m.exec(readFileSync(path.join(site, 'sw.js'), 'utf8'))[1],
);

// Every address of the page: its folder and its document, each without a
// query, with an empty one and with one.
export const kPageAddresses = ['', '?', '?source=pwa', 'index.html', 'index.html?', 'index.html?x=1'];

export const kReady = 'Ready for use without a network.';
export const kNotReady = 'Not yet ready for use without a network: open the page again while online.';

// Visits until a worker keeps the site and serves the page, as it does
// from the second visit on.
export async function untilKept(tab, server) {
  await openPage(tab, server.url());
  await tab.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await openPage(tab, server.url());
  assert.ok(
    await tab.evaluate(() => navigator.serviceWorker.controller !== null),
    'no worker serves the page',
  );
}

// Waits until the page says `words` of its offline copy.
export function untilOfflineWords(tab, words) {
  return tab.waitFor((wanted) => document.getElementById('offline').textContent === wanted, 30, words);
}

// What the browser keeps of the site, read in the page: the names of its
// caches, and the SHA-256 of each file of `build` in the build's cache (null
// for one that is not there).
export async function keptCopy(build) {
  const hex = (buffer) =>
    [...new Uint8Array(buffer)].map((byte) => byte.toString(16).padStart(2, '0')).join('');
  const digest = async (name) => {
    const kept = await caches.match(name, { cacheName: build.cache });
    return kept ? hex(await crypto.subtle.digest('SHA-256', await kept.arrayBuffer())) : null;
  };
  const names = Object.keys(build.files);
  const digests = await Promise.all(names.map(digest));
  return {
    caches: await caches.keys(),
    files: Object.fromEntries(names.map((name, i) => [name, digests[i]])),
  };
}
