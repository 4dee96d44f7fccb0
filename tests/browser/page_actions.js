// What the tests do in the page, as a person does it, and what they read
// of it; each function that runs in the page stands alone, since only its
// text goes there.
import assert from 'node:assert/strict';
import { cellsOf } from './cases.js';
import { maskPlace, referenceRuns } from './reference.js';

// What the page shows of a run, read from its screen: the program's
// standard output and standard error, and the exit code it names.
export function shownRun() {
  const text = (selector) =>
    [...document.querySelectorAll(`#screen ${selector}`)].map((piece) => piece.textContent).join('');
  const ended = /exit code (\d+)/.exec(document.getElementById('exit').textContent);
  return { output: text('.out'), errors: text('.error'), exitCode: ended ? Number(ended[1]) : null };
}

// Whether the program has asked for more than `n` answers, or has ended.
// Run in the page, so it stands alone.
export function askedBeyond(n) {
  const output = [...document.querySelectorAll('#screen .out')].map((piece) => piece.textContent).join('');
  const asked = (output.match(/Enter the |\*Press Enter to exit\*/g) ?? []).length;
  return asked > n || /exit code/.test(document.getElementById('exit').textContent);
}

export function hasEnded() {
  return /exit code/.test(document.getElementById('exit').textContent);
}

// How many lines a step enters.
function linesIn(step) {
  if (step.paste !== undefined) return (step.paste.match(/\n/g) ?? []).length;
  if (step.pasteRow !== undefined) return cellsOf(step.pasteRow).length;
  return step.end ? 0 : 1;
}

export async function takeStep(tab, step) {
  if (typeof step === 'string') {
    if (step !== '') await tab.type('#answer', step);
    await tab.pressEnter();
  } else if (step.paste !== undefined || step.pasteRow !== undefined) {
    await tab.paste('#answer', step.paste ?? step.pasteRow);
  } else if (step.hinted !== undefined) {
    await tab.type('#answer', step.hinted);
    await tab.pressEnter();
    await tab.waitFor(() => !document.getElementById('hint').hidden, 30);
    await tab.click(step.answer === 'pointed' ? '#pointed' : '#as-typed');
  } else {
    await tab.click('#end');
  }
}

// Takes each step once the program has asked for it, as a person would,
// `entered` lines having been entered before; false when the program ended
// before all were taken.
export async function takeSteps(tab, steps, entered = 0) {
  let lines = entered;
  for (const step of steps) {
    await tab.waitFor(askedBeyond, 30, lines);
    if (await tab.evaluate(hasEnded)) return false;
    await takeStep(tab, step);
    lines += linesIn(step);
  }
  return true;
}

// Opens the page at `address`, takes the steps, waits for the end and
// returns what the page showed of the run.
export async function session(tab, steps, address) {
  await tab.open(address);
  await takeSteps(tab, steps);
  await tab.waitFor(hasEnded, 30);
  return tab.evaluate(shownRun);
}

export function expectTheProgramsBytes(shown, input) {
  const { linux, module } = referenceRuns(input);
  assert.equal(
    maskPlace(module.errors),
    maskPlace(linux.errors),
    'the module under WASI and the Linux program',
  );
  assert.equal(shown.output, linux.output);
  assert.equal(shown.errors, module.errors);
  assert.equal(shown.exitCode, linux.exitCode);
}

// Opens the page and waits until it asks its first question: navigating
// away while it still loads its module would break off that load.
export async function openPage(tab, address) {
  await tab.open(address);
  await tab.waitFor(() => performance.getEntriesByName('intersect-write').length > 0, 30);
}

// Forgets what the page keeps on the device: the book's database, the
// results of earlier builds and this tab's id. Run in the page; the page's
// own connection to the database gives way to the deletion.
export function forgetEverything() {
  localStorage.clear();
  sessionStorage.clear();
  return new Promise((resolve) => {
    const request = indexedDB.deleteDatabase('intersect');
    request.onsuccess = () => resolve(true);
    request.onerror = () => resolve(false);
  });
}

// Opens the page afresh, with nothing kept on the device: the storage is
// cleared from a page of the same site that runs none of the page's code,
// so that no tab of the page writes to it meanwhile.
export async function freshPage(tab, server) {
  await tab.open(server.url('floor.html'));
  await tab.evaluate(forgetEverything);
  await openPage(tab, server.url());
}
