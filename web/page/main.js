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
// "intersect-correct" each time an answer is corrected.
import { openBook } from './book_loader.js';
import { CurrentPoint } from './current_point.js';
import { kAnswers } from './dialogue.js';
import { Draft } from './draft.js';
import { Entry } from './entry/entry.js';
import { KeptResults } from './kept_results.js';
import { LoadError, loadEngine } from './module_loader.js';
import { takesAsNumber } from './number_check.js';
import { Session } from './session.js';
import { BookStore } from './store/book_store.js';
import { randomIds } from './store/random_id.js';
import { RecordView } from './views/record_view.js';
import { TerminalView } from './views/terminal_view.js';
import { keepInView } from './viewport.js';
import { describeEnd, describeFailure } from './words.js';

const byId = (id) => document.getElementById(id);
const status = byId('status');
const again = byId('again');
const startOverButton = byId('start-over');
const terminal = new TerminalView({ screen: byId('screen'), announcer: byId('announcer') });
const store = new BookStore();
const draft = new Draft();
// B's point of the book, to be sent when the program asks for B; the
// question whose answer is being corrected; and what a resumed
// intersection takes up once its lines are replayed.
let pendingB = null;
let correcting = null;
let resuming = null;
// Whether the run has ended: its lines are then nothing to go on with.
let finished = false;

const kept = new KeptResults(
  store,
  {
    list: byId('kept-list'),
    deleteAll: byId('delete-all'),
    empty: byId('kept-empty'),
    failure: byId('kept-failure'),
    question: byId('kept-question'),
    questionText: byId('kept-question-text'),
    confirm: byId('kept-confirm'),
    cancel: byId('kept-cancel'),
    undoLine: byId('kept-undo-line'),
    undoText: byId('kept-undo-text'),
    undo: byId('kept-undo'),
    imports: byId('kept-imports'),
    aside: byId('kept-aside'),
  },
  {
    use: (point, as) => useAs(point, as),
    edit: (record) => useBook().then((tools) => tools.editPoint(record)),
  },
);

const current = new CurrentPoint(
  store,
  {
    name: byId('p-name'),
    description: byId('p-description'),
    actions: byId('p-actions'),
    useA: byId('use-as-a'),
    useB: byId('use-as-b'),
    sameBase: byId('same-base'),
    wasCorrection: byId('was-correction'),
    nameA: byId('name-a'),
    nameB: byId('name-b'),
  },
  {
    use: (point, as) => useAs(point, as),
    sameBase: () => fromSameBase(),
    onStatus: (words) => (status.textContent = words),
    onChange: () => saveDraft(),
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
    onCorrect: (question) => startCorrection(question),
    onStatus: (words) => (status.textContent = words),
  },
);

function startCorrection(question) {
  const answer = session.answers().find((given) => given.question === question);
  if (answer === undefined) return;
  correcting = question;
  book?.at(0);
  entry.startCorrection(question, answer.text, session.promptOf(question));
  saveDraft();
}

// The six answers as typed, by question; null for one not given.
const givenAnswers = () => {
  const given = new Map(session.answers().map(({ question, text }) => [question, text]));
  return kAnswers.map(({ question }) => given.get(question) ?? null);
};

function keep(outcome) {
  current.keep(outcome, givenAnswers()).then((stored) => kept.stored(stored));
}

// A new intersection, with nothing entered.
function startOver() {
  pendingB = null;
  correcting = null;
  current.start();
  entry.reset();
  session.startOver();
  entry.focus();
  saveDraft();
}

// A point of the book as A or B of the intersection, its coordinates
// sent as the program's lines, as typed.
function pick(as, point) {
  current.picked(as, point.name);
  entry.pick([point.x, point.y]);
}

// A new intersection from a point of the book ({ name, x, y }): as A at
// once, as B when the program asks for B.
function useAs(point, as) {
  startOver();
  if (as === 'A') pick('A', point);
  else pendingB = point;
  saveDraft();
}

// Another point from the A and B of this intersection: only the lengths
// are asked.
function fromSameBase() {
  const lines = session
    .answers()
    .filter(({ question }) => question <= 4)
    .map(({ text }) => text);
  pendingB = null;
  correcting = null;
  current.start(current.from);
  entry.reset();
  session.start(lines);
  entry.focus();
  saveDraft();
}

// The field book's tools (book.js), once fetched; null until then.
let book = null;

const bookDeps = () => ({
  store,
  elements: {
    panel: byId('book-panel'),
    input: byId('answer'),
    list: byId('picker'),
    more: byId('picker-more'),
    open: byId('pick-open'),
  },
  newIds: randomIds,
  takesAsNumber: async (line) => takesAsNumber(await session.engine(), line),
  pick: (as, point) => pick(as, point),
  say: (words) => kept.say(words),
});

// The question a point of the book may answer now: 0 during a correction.
const pickable = () => (correcting === null && session.point() === null ? session.answers().length + 1 : 0);

function useBook() {
  const opening = openBook(bookDeps()).then((tools) => {
    book = tools;
    book.at(pickable());
    return tools;
  });
  opening.catch(() => kept.say('The tools of the field book could not be loaded. Try again once online.'));
  return opening;
}

function saveDraft() {
  const typed = byId('answer').value;
  const lines = finished ? [] : session.lines();
  draft.save({ lines, point: current.state, pendingB, correcting, typed });
}

function offerAgain(label) {
  entry.setEnabled(false);
  startOverButton.hidden = true;
  again.textContent = label;
  again.hidden = false;
}

const session = new Session(() => loadEngine('intersect.wasm'), {
  started() {
    finished = false;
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
    if (pendingB !== null && session.answers().length === 2) {
      pick('B', pendingB);
      pendingB = null;
    }
    entry.setPrompt(words);
    if (resuming !== null) resumed();
    book?.at(pickable());
    terminal.announce(words);
    keepInView();
  },
  point() {
    const point = session.point();
    record.show(session.answers(), point);
    terminal.announce(`P: ${point.x}, ${point.y}`);
    current.reached(point);
    keep({ point });
  },
  ended(exitCode, report) {
    if (exitCode !== 0 && report !== '') keep({ report });
    finished = true;
    saveDraft();
    status.textContent = describeEnd(exitCode);
    offerAgain('New intersection');
    keepInView();
  },
  failed(error) {
    status.textContent = describeFailure(error);
    offerAgain(error instanceof LoadError ? 'Try again' : 'New intersection');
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
      saveDraft();
    },
    correct(question, text) {
      performance.mark('intersect-correct');
      correcting = null;
      current.corrected(question);
      session.correct(question, text);
      entry.focus();
      saveDraft();
    },
    typed: (value) => {
      book?.typed(value);
      saveDraft();
    },
    end: () => session.end(),
    startOver,
    takesAsNumber: async (line) => takesAsNumber(await session.engine(), line),
  },
);

again.addEventListener('click', startOver);

session.start();
performance.mark('intersect-ready');

byId('cancel').addEventListener('click', () => {
  correcting = null;
  saveDraft();
});

// Goes on with the intersection this tab had in progress, if there is one
// and nothing has been entered since the page loaded: its lines replayed
// into a fresh run, the correction under way taken up again once the run
// has asked its question.
function resume() {
  const saved = draft.load();
  if (session.lines().length !== 0 || !saved?.lines?.length) return current.start();
  current.restore(saved.point);
  pendingB = saved.pendingB ?? null;
  resuming = { correcting: saved.correcting ?? null, typed: saved.typed ?? '' };
  return session.start(saved.lines);
}

// Once the replayed run waits: the correction and the input as they were.
function resumed() {
  const { correcting: question, typed } = resuming;
  resuming = null;
  if (question !== null) startCorrection(question);
  byId('answer').value = typed;
}

byId('import-file').addEventListener('change', (event) => {
  const [file] = event.target.files;
  event.target.value = '';
  if (file) useBook().then((tools) => tools.importFile(file));
});
byId('add-point').addEventListener('click', () => useBook().then((tools) => tools.addPoint()));
byId('find-point').addEventListener('click', () => useBook().then((tools) => tools.findPoint()));
byId('export').addEventListener('click', () => useBook().then((tools) => tools.exportBook()));

// Fetches the book's tools once the page is idle, if the book holds points
// to pick: the first question may be answered by one.
function prefetchBook(points) {
  if (points === 0) return;
  const idle = globalThis.requestIdleCallback ?? ((run) => setTimeout(run, 0));
  idle(() => useBook().catch(() => {}));
}

// What the first question does not wait for.
setTimeout(() => {
  kept.refresh().then(prefetchBook);
  resume();
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch(() => {
      // Without the worker the page still runs; it only does not work offline.
    });
  }
  navigator.storage?.persist?.().catch(() => {
    // Kept results then stay until the browser needs the room.
  });
}, 0);
