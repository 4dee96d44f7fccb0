// What every suite of the page shares: before its cases a server for the
// site and a tab of its engine, each case's name on the tab for the errors
// it collects, both closed after; and a last case that fails on any page
// error or console error but those the suite staged on purpose.
import assert from 'node:assert/strict';
import { after, before, beforeEach, test } from 'node:test';
import { engines } from './engines.js';
import { site } from './reference.js';
import { serve } from './site_server.js';

// `context.engineName` names the engine; `context.failingModule` is what
// the site's /failing/ serves; `closing(context)` runs before the tab
// closes. Sets context.server and context.tab.
export function useEngine(context, { failingModule = () => Buffer.alloc(0), closing = () => {} } = {}) {
  before(async () => {
    context.server = await serve(site, failingModule());
    context.tab = await engines[context.engineName]();
  });
  beforeEach((running) => {
    if (context.tab) context.tab.during = running.name;
  });
  after(async () => {
    closing(context);
    await context.tab?.close();
    await context.server?.stop();
  });
}

export function defineNoErrorsCase(context, staged = /^$/) {
  test('no page error and no console error', () => {
    assert.deepEqual(
      context.tab.errors.filter((error) => !staged.test(error)),
      [],
    );
  });
}
