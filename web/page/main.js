// The page: intersect.wasm in a terminal of the page's own, with a panel of
// the intersection beside it and the finished ones kept on the device. The
// module is loaded once per visit; every run, a correction's too, gets a
// fresh instance. The first question is in the document from the build, so
// the input takes typing at once; what is typed before the module runs
// waits in its queue.
//
// The page marks its moments for anyone measuring it with the Performance
// API: "intersect-ready" when it takes typing, "intersect-write" each time
// the program writes, "intersect-enter" each time a line goes to it,
// "intersect-correct" each time an answer is corrected, "intersect-lasting"
// once the browser has said whether it keeps the page's storage for good.
import { kAnswers } from './dialogue.js';
import { Entry } from './entry/entry.js';
import { KeptResults } from './kept_results.js';
import { askForLastingStorage } from './lasting_storage.js';
import { LoadError, loadEngine } from './module_loader.js';
import { takesAsNumber } from './number_check.js';
import { OfflineStatus } from './offline_status.js';
import { Session } from './session.js';
import { guardTaps } from './tap_guard.js';
import { KeptView } from './views/kept_view.js';
import { RecordView } from './views/record_view.js';
import { TerminalView } from './views/terminal_view.js';
import { keepInView } from './viewport.js';
import { describeEnd, describeFailure } from './words.js';

const byId = (id) => document.getElementById(id);
const status = byId('status');
const again = byId('again');
const startOverButton = byId('start-over');
const terminal = new TerminalView({ screen: byId('screen'), announcer: byId('announcer') });
const kept = new KeptResults();
let dialogue = Date.now();

const keptView = new KeptView(
  {
    list: byId('kept-list'),
    deleteAll: byId('delete-all'),
    empty: byId('kept-empty'),
    failure: byId('kept-failure'),
  },
  (id) => {
    const done = id === null ? kept.clear() : kept.remove(id);
    keptView.show(kept.list(), done);
  },
);

const record = new RecordView(
  {
    answers: byId('answers'),
    point: byId('point'),
    pointX: byId('point-x'),
    pointY: byId('point-y'),
    copy: byId('copy'),
    share: byId('share'),
  },
  {
    onCorrect(question) {
      const answer = session.answers().find((given) => given.question === question);
      entry.startCorrection(question, answer.text, session.promptOf(question));
    },
    onStatus: (words) => (status.textContent = words),
  },
);

// The six answers as typed, by question; null for one not given.
const givenAnswers = () => {
  const given = new Map(session.answers().map(({ question, text }) => [question, text]));
  return kAnswers.map(({ question }) => given.get(question) ?? null);
};

function keep(outcome) {
  const done = kept.keep({
    id: dialogue,
    time: new Date().toISOString(),
    answers: givenAnswers(),
    ...outcome,
  });
  keptView.show(kept.list(), done);
}

// A new intersection, with nothing entered.
function startOver() {
  dialogue = Date.now();
  entry.reset();
  session.startOver();
  entry.focus();
}

// After a load that failed, "Try again" keeps what was typed, for the
// program to read once it runs; after a run, a new intersection starts.
let againRetries = false;

function tryAgain() {
  session.retry();
  offlineStatus.check();
  entry.focus();
}

function offerAgain(label, retries = false) {
  againRetries = retries;
  entry.setEnabled(false);
  startOverButton.hidden = true;
  again.textContent = label;
  again.hidden = false;
}

const session = new Session(() => loadEngine('intersect.wasm'), {
  started() {
    terminal.clear();
    record.show([], null);
    status.textContent = '';
    again.hidden = true;
    startOverButton.hidden = false;
    entry.setEnabled(true);
  },
  output(descriptor, text) {
    performance.mark('intersect-write');
    terminal.showOutput(descriptor, text);
  },
  echo: (line) => terminal.showEcho(line),
  answered: () => record.show(session.answers(), session.point()),
  waiting(words) {
    entry.setPrompt(words);
    terminal.announce(words);
    keepInView();
  },
  point() {
    const point = session.point();
    record.show(session.answers(), point);
    terminal.announce(`P: ${point.x}, ${point.y}`);
    keep({ point });
  },
  ended(exitCode, report) {
    if (exitCode !== 0 && report !== '') keep({ report });
    status.textContent = describeEnd(exitCode);
    offerAgain('New intersection');
    keepInView();
  },
  failed(error) {
    status.textContent = describeFailure(error);
    if (error instanceof LoadError) offerAgain('Try again', true);
    else offerAgain('New intersection');
  },
});

const entry = new Entry(
  {
    form: byId('entry'),
    prompt: byId('prompt'),
    answer: byId('answer'),
    enter: byId('enter'),
    sign: byId('sign'),
    end: byId('end'),
    startOver: startOverButton,
    cancel: byId('cancel'),
    hint: byId('hint'),
    pointed: byId('pointed'),
    asTyped: byId('as-typed'),
  },
  {
    send(lines) {
      for (const line of lines) {
        performance.mark('intersect-enter');
        session.enter(line);
      }
    },
    correct(question, text) {
      performance.mark('intersect-correct');
      session.correct(question, text);
      entry.focus();
    },
    end: () => session.end(),
    startOver,
    takesAsNumber: async (line) => takesAsNumber(await session.engine(), line),
  },
);

again.addEventListener('click', () => (againRetries ? tryAgain() : startOver()));

const offlineStatus = new OfflineStatus((words) => (byId('offline').textContent = words));

function showLasting(words) {
  const lasting = byId('lasting');
  lasting.textContent = words;
  lasting.hidden = words === '';
}

guardTaps();
session.start();
performance.mark('intersect-ready');

// What the first question does not wait for.
setTimeout(() => {
  keptView.show(kept.list(), true);
  offlineStatus.watch();
  askForLastingStorage(showLasting);
}, 0);
