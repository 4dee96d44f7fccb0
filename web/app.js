// The page: intersect.wasm in a terminal of the page's own. The module is
// loaded once per visit; each run gets a fresh instance, an empty screen and
// a queue for what the user enters. Whatever ends a run (the program's
// exit, a module that cannot load, one that breaks down) leaves the page
// ready to start again.
//
// The page marks its moments for anyone measuring it with the Performance
// API: "intersect-write" each time the program writes, "intersect-enter"
// each time a line goes to it.
import { InputQueue } from './input_queue.js';
import { Entry } from './entry.js';
import { LoadError, loadModule } from './module_loader.js';
import { runProgram } from './program.js';
import { TerminalView } from './terminal_view.js';

const byId = (id) => document.getElementById(id);
const view = new TerminalView({ screen: byId('screen'), prompt: byId('prompt'), status: byId('status') });
const again = byId('again');
let queue = null;
let module = null;

const entry = new Entry(
  { form: byId('entry'), answer: byId('answer'), enter: byId('enter'), sign: byId('sign'), end: byId('end') },
  {
    onLine(line, bytes) {
      view.showEcho(line);
      performance.mark('intersect-enter');
      queue.push(bytes);
    },
    onEnd: () => queue.end(),
  },
);

function write(descriptor, bytes) {
  performance.mark('intersect-write');
  view.showOutput(descriptor, bytes);
}

function offerAgain(label) {
  entry.setEnabled(false);
  again.textContent = label;
  again.hidden = false;
  again.focus();
}

async function run() {
  again.hidden = true;
  view.clear();
  queue = new InputQueue();
  module ??= await loadModule('intersect.wasm');
  entry.setEnabled(true);
  const exitCode = await runProgram(module, queue, write);
  view.showEnd(exitCode);
  offerAgain('New intersection');
}

function start() {
  run().catch((error) => {
    if (!(error instanceof LoadError)) {
      view.showBreakdown(error);
      offerAgain('New intersection');
      return;
    }
    view.showLoadFailure(error.kind);
    offerAgain('Try again');
  });
}

again.addEventListener('click', start);

if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').catch(() => {
    // Without the worker the page still runs; it only does not work offline.
  });
}

start();
