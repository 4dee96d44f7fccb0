// The page measured as the web measures pages: Lighthouse, in Debian's
// Chromium, on a phone (its default) and on a desktop, three runs each, the
// median score of each category. Accessibility, best practices and search
// engine optimisation must score 100 in every run's median; performance is
// a measure, reported beside its goal of 95 on a phone, not a pass.
//   node tests/browser/lighthouse.js [SITE]     (the site of the preset wasm)
// The reports go to INTERSECT_ARTIFACTS (build-wasm/browser).
import { writeFileSync } from 'node:fs';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import desktop from 'lighthouse/core/config/desktop-config.js';
import { artifact, site as builtSite } from './reference.js';
import { serve } from './site_server.js';

const kRuns = 3;
const kCategories = ['performance', 'accessibility', 'best-practices', 'seo'];
const kGoals = { performance: 95, accessibility: 100, 'best-practices': 100, seo: 100 };
const kFlags = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

// One run in a browser of its own, so that each load is a first visit.
async function scores(url, config, report) {
  const chrome = await chromeLauncher.launch({
    chromePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    chromeFlags: kFlags,
  });
  try {
    const result = await lighthouse(
      url,
      { port: chrome.port, onlyCategories: kCategories, output: 'html' },
      config,
    );
    writeFileSync(report, result.report);
    return Object.fromEntries(
      kCategories.map((id) => [id, Math.round(result.lhr.categories[id].score * 100)]),
    );
  } finally {
    await chrome.kill();
  }
}

async function measure(url, name, config) {
  const runs = [];
  for (let i = 1; i <= kRuns; ++i)
    runs.push(await scores(url, config, artifact(`lighthouse-${name}-${i}.html`)));
  return Object.fromEntries(kCategories.map((id) => [id, median(runs.map((run) => run[id]))]));
}

const server = await serve(process.argv[2] ?? builtSite, Buffer.alloc(0));
let failed = false;
try {
  for (const [name, config] of [
    ['mobile', undefined],
    ['desktop', desktop],
  ]) {
    const medians = await measure(server.url(), name, config);
    for (const id of kCategories) {
      const short = id !== 'performance' && medians[id] < kGoals[id];
      failed ||= short;
      console.log(
        `lighthouse ${name} ${id}: ${medians[id]} (median of ${kRuns}; goal ${kGoals[id]})${short ? ' FAILED' : ''}`,
      );
    }
  }
} finally {
  await server.stop();
}
process.exitCode = failed ? 1 : 0;
