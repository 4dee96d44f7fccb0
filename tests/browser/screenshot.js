// Makes doc/page-phone.png anew: the page on a phone's screen (390 by 844,
// at twice the pixels) with the first worked example's result and its
// sketch, in Debian's Chromium, and doc/page-fault.png, the words and the
// circles of a triangle that cannot close. The README shows it, and the manifest offers it when a browser
// installs the page (screenshot-phone.png of the site, 780 by 1688).
//   npm run screenshot      (after the preset wasm has built the site)
import path from 'node:path';
import { workedExample } from './cases.js';
import { engines } from './engines.js';
import { takeSteps } from './page_actions.js';
import { site } from './reference.js';
import { serve } from './site_server.js';

const root = path.resolve(import.meta.dirname, '../..');
const server = await serve(site, Buffer.alloc(0));
const tab = await engines.chromium();
try {
  await tab.open(server.url());
  await takeSteps(tab, workedExample.steps.slice(0, 6));
  await tab.waitFor(() => !document.getElementById('sketch').hasAttribute('hidden'), 30);
  await tab.evaluate(() => document.activeElement.blur());
  await tab.screenshot(path.join(root, 'doc/page-phone.png'));
  // And a triangle that cannot close, explained.
  await tab.open(server.url());
  await takeSteps(tab, ['0', '0', '100', '0', '30', '40']);
  await tab.waitFor(() => !document.getElementById('failure').hasAttribute('hidden'), 30);
  await tab.screenshot(path.join(root, 'doc/page-fault.png'));
} finally {
  await tab.close();
  await server.stop();
}
