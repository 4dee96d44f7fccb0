// Makes the README's pictures anew, in Debian's Chromium, on a phone's
// screen (390 by 844, at twice the pixels):
//   doc/page-phone.png  the first worked example's result with its sketch;
//                       the manifest also offers it when a browser installs
//                       the page (screenshot-phone.png of the site, 780 by
//                       1688)
//   doc/page-fault.png  the words and the circles of a triangle that
//                       cannot close
//   doc/page-book.png   the field book: control points imported, A picked
//                       by name, and B's question with the points listed
//                       as its name is typed
//   npm run screenshot      (after the preset wasm has built the site)
import path from 'node:path';
import { workedExample } from './cases.js';
import { engines } from './engines.js';
import { openPage, takeSteps } from './page_actions.js';
import { site } from './reference.js';
import { serve } from './site_server.js';

const root = path.resolve(import.meta.dirname, '../..');

async function resultPicture(tab, server) {
  await tab.open(server.url());
  await takeSteps(tab, workedExample.steps.slice(0, 6));
  await tab.waitFor(() => !document.getElementById('sketch').hasAttribute('hidden'), 30);
  await tab.evaluate(() => document.activeElement.blur());
  await tab.screenshot(path.join(root, 'doc/page-phone.png'));
}

// A triangle that cannot close, explained.
async function faultPicture(tab, server) {
  await tab.open(server.url());
  await takeSteps(tab, ['0', '0', '100', '0', '30', '40']);
  await tab.waitFor(() => !document.getElementById('failure').hasAttribute('hidden'), 30);
  await tab.screenshot(path.join(root, 'doc/page-fault.png'));
}

async function bookPicture(tab, server) {
  await openPage(tab, server.url());
  await tab.click('#start-over');
  await tab.waitFor(() => document.getElementById('import-file') !== null, 30);
  await tab.upload('#import-file', path.join(import.meta.dirname, 'control_points.csv'));
  await tab.waitFor(() => document.getElementById('import-confirm') !== null, 30);
  await tab.click('#import-confirm');
  await tab.waitFor(() => document.getElementById('answer').getAttribute('role') === 'combobox', 30);
  await tab.type('#answer', 'K1');
  await tab.waitFor(() => !document.getElementById('picker').hidden, 30);
  await tab.click('#pick-0');
  await tab.waitFor(() => /B/.test(document.getElementById('pick-open').textContent), 30);
  await tab.type('#answer', 'K');
  await tab.waitFor(() => !document.getElementById('picker').hidden, 30);
  await tab.evaluate(() => document.getElementById('entry').scrollIntoView({ block: 'end' }));
  await tab.screenshot(path.join(root, 'doc/page-book.png'));
}

const server = await serve(site, Buffer.alloc(0));
const tab = await engines.chromium();
try {
  await resultPicture(tab, server);
  await faultPicture(tab, server);
  await bookPicture(tab, server);
} finally {
  await tab.close();
  await server.stop();
}
