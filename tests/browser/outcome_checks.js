// What the page says of a run besides the program's bytes: where the
// sketch puts P, or why the program stopped and which number it offers to
// correct. The words and the sketch come from the explain bundle, which
// may still be on its way when the run ends, so they are waited for.
import assert from 'node:assert/strict';

// What the page shows of the outcome. Run in the page, so it stands alone.
export function shownOutcome() {
  const byId = (id) => document.getElementById(id);
  const shown = (element) => !element.hasAttribute('hidden');
  return {
    failure: shown(byId('failure')) ? byId('failure-words').textContent : null,
    fix: shown(byId('failure')) && shown(byId('fix')) ? byId('fix').textContent : null,
    side: shown(byId('point')) ? byId('point-side').textContent : null,
    sketch: shown(byId('sketch')) ? byId('sketch').getAttribute('aria-label') : null,
  };
}

// `expected`: a case of cases.js, with `words` and `fix` for a fault and
// `side` for a result whose sketch is checked.
export async function expectTheWords(tab, expected) {
  if (expected.words !== undefined) {
    await tab.waitFor(() => !document.getElementById('failure').hasAttribute('hidden'), 30);
    const { failure, fix } = await tab.evaluate(shownOutcome);
    assert.match(failure, expected.words);
    assert.equal(fix, expected.fix ?? null);
    return;
  }
  if (expected.side !== undefined) {
    await tab.waitFor(() => document.getElementById('point-side').textContent !== '', 30);
    const { side, sketch } = await tab.evaluate(shownOutcome);
    assert.equal(side, `P, ${expected.side} of AB seen from A`);
    assert.match(sketch, new RegExp(`^Sketch, X up: A and B .* P ${expected.side} of AB seen from A`));
  }
  assert.equal((await tab.evaluate(shownOutcome)).failure, null, 'a failure explained where there is none');
}
