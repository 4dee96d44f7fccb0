// The page in a real browser: Debian's Chromium, headless, at a phone's
// size, driven by puppeteer-core. Each case is typed as a person types it,
// one answer after each prompt, and what the page shows of the module's
// output must be the bytes the Linux program writes through a pipe for the
// same lines, its report too (but for the place, which is the module's
// own), with the same exit code. Then the network goes: the server stops
// and the browser goes offline, and the page must still work. A screenshot
// of a finished session and the page's times are left in the artifacts.
//   INTERSECT_SITE       the static site (build-wasm/site)
//   INTERSECT_PROGRAM    the Linux program (build/intersect)
//   INTERSECT_ARTIFACTS  where the screenshot and the times go (build-wasm/browser)
//   CHROMIUM             the browser (/usr/bin/chromium)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import puppeteer from 'puppeteer-core';

const root = path.resolve(import.meta.dirname, '../..');
const site = process.env.INTERSECT_SITE ?? path.join(root, 'build-wasm/site');
const program = process.env.INTERSECT_PROGRAM ?? path.join(root, 'build/intersect');
const artifacts = process.env.INTERSECT_ARTIFACTS ?? path.join(root, 'build-wasm/browser');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// The floor of the first prompt: a page with nothing but a script that
// notes when it runs, served from the same place and loaded the same way.
const kFloorPage = '<!doctype html><title>floor</title><script>window.floor = performance.now();</script>';

function serve() {
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname.slice(1) || 'index.html';
    if (name === 'floor.html') {
      response.writeHead(200, { 'Content-Type': kTypes['.html'] }).end(kFloorPage);
      return;
    }
    try {
      const body = readFileSync(path.join(site, path.basename(name)));
      response.writeHead(200, { 'Content-Type': kTypes[path.extname(name)] ?? 'application/octet-stream' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// What the Linux program writes for the same lines, through a pipe.
function linuxRun(lines) {
  const input = lines.map((line) => `${line}\n`).join('');
  const run = spawnSync(program, [], { input: Buffer.from(input, 'latin1') });
  assert.equal(run.error, undefined, `${program} did not run`);
  return { output: run.stdout.toString('latin1'), errors: run.stderr.toString('latin1'), exitCode: run.status };
}

const maskPlace = (report) => report.replace(/ at [0-9A-F]{8,}\./, ' at XXXXXXXX.').replace(/module \S+ at/, 'module M at');

const worked = readFileSync(path.join(root, 'tests/data/worked_examples.tsv'), 'latin1')
  .split('\n')
  .filter((line) => line !== '' && !line.startsWith('#'))
  .map((line) => line.split('\t').slice(0, 6));

// Each case: the lines typed, the last one the final Enter where the
// dialogue gets that far; `ended` presses "End of input" after them.
const cases = [
  ...worked.map((values, i) => ({ name: `worked example ${i + 1}`, lines: [...values, ''] })),
  { name: 'A equals B', lines: ['100', '100', '100', '100', '50', '60'] },
  { name: 'a triangle that cannot close', lines: ['0', '0', '100', '0', '30', '40'] },
  { name: 'a zero length', lines: ['0', '0', '100', '0', '50', '0'] },
  { name: 'a number it cannot read', lines: ['12,5'] },
  { name: 'a token longer than 64 bytes', lines: [`1${'0'.repeat(70)} 5`, '2', '3', '4', '5', '6', ''] },
  { name: 'the end of the input', lines: ['1000', '2000'], ended: true },
];

let server;
let browser;
let page;
let profile;
const times = { firstPrompt: [], floor: [], toPoint: [] };

before(async () => {
  mkdirSync(artifacts, { recursive: true });
  server = await serve();
  profile = mkdtempSync(path.join(os.tmpdir(), 'intersect-chromium-'));
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
});

after(async () => {
  await browser?.close();
  server?.close();
  if (profile) rmSync(profile, { recursive: true, force: true });
  writeFileSync(path.join(artifacts, 'times.json'), `${JSON.stringify(times, null, 2)}\n`);
});

const url = () => `http://127.0.0.1:${server.address().port}/`;

// Types the lines as a person does, each after its prompt has appeared,
// and returns what the page kept of the module's run.
async function session(lines, ended, address = url()) {
  await page.goto(address, { waitUntil: 'load' });
  await page.waitForFunction(() => window.intersect?.output.length > 0);
  for (let i = 0; i < lines.length; ++i) {
    const answered = i;
    await page.waitForFunction(
      (n) => {
        const { output, exitCode } = window.intersect;
        const asked = (output.match(/Enter the |\*Press Enter to exit\*/g) ?? []).length;
        return exitCode !== null || asked > n;
      },
      {},
      answered,
    );
    if (await page.evaluate(() => window.intersect.exitCode !== null)) break;
    await page.type('#answer', lines[i]);
    await page.keyboard.press('Enter');
  }
  if (ended) await page.click('#end');
  await page.waitForFunction(() => window.intersect.exitCode !== null);
  return page.evaluate(() => ({ ...window.intersect }));
}

for (const c of cases) {
  test(`the page gives the Linux program's bytes: ${c.name}`, async () => {
    const expected = linuxRun(c.lines);
    const shown = await session(c.lines, c.ended);
    assert.equal(shown.output, expected.output);
    assert.equal(maskPlace(shown.errors), maskPlace(expected.errors));
    assert.equal(shown.exitCode, expected.exitCode);
    if (shown.errors !== '') assert.match(shown.errors, /in module intersect\.wasm at [0-9A-F]{8}\./);
    if (shown.marks.sixthEnter !== undefined && shown.marks.pointShown !== undefined) {
      times.toPoint.push(shown.marks.pointShown - shown.marks.sixthEnter);
    }
  });
}

// The time from a warm load to the first prompt, and beside it the floor
// that any page has in the same browser, loaded in turn with it.
async function firstPromptOfAWarmLoad() {
  await page.goto(url(), { waitUntil: 'load' });
  await page.waitForFunction(() => window.intersect?.marks.firstOutput !== undefined);
  return page.evaluate(() => window.intersect.marks.firstOutput);
}

async function floorOfAWarmLoad() {
  await page.goto(`${url()}floor.html`, { waitUntil: 'load' });
  return page.evaluate(() => window.floor);
}

test('a finished session is kept as a screenshot, and the warm page asks at once', async () => {
  await session(cases[0].lines);
  await page.screenshot({ path: path.join(artifacts, 'session.png'), fullPage: true });
  await firstPromptOfAWarmLoad();
  await floorOfAWarmLoad();
  for (let i = 0; i < 15; ++i) {
    times.firstPrompt.push(await firstPromptOfAWarmLoad());
    times.floor.push(await floorOfAWarmLoad());
  }
});

test('the page works without the network once it has been loaded', async () => {
  await page.goto(url(), { waitUntil: 'load' });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload({ waitUntil: 'load' });
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'no worker controls the page');
  const address = url();
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
  await page.setOfflineMode(true);
  const expected = linuxRun(cases[0].lines);
  const shown = await session(cases[0].lines, false, address);
  assert.equal(shown.output, expected.output);
  assert.equal(shown.exitCode, 0);
});
