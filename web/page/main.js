// The page: intersect.wasm in a terminal of the page's own, with a panel of
// the intersection beside it and the finished ones kept in the field book
// on the device (FieldBook). The module is loaded once per visit; every
// run, a correction's too, gets a fresh instance. The first question is
// in the document from the build, so the input takes typing at once; what
// is typed before the module runs waits in its queue.
//
// The page marks its moments for anyone measuring it with the Performance
// API: "intersect-ready" when it takes typing, "intersect-write" each time
// the program writes, "intersect-enter" each time a line goes to it,
// "intersect-correct" each time an answer is corrected, "intersect-other"
// each tap for the other point, "intersect-drawn" each time P's sketch is
// drawn, "intersect-lasting" once the browser has said whether it keeps the
// page's storage for good.
import { inQuestionOrder, kAnswers, sideOfP } from './dialogue.js';
import { Entry } from './entry/entry.js';
import { Explainer } from './explainer.js';
import { FieldBook } from './field_book.js';
import { askForLastingStorage } from './lasting_storage.js';
import { LoadError, loadEngine } from './module_loader.js';
import { takesAsNumber } from './number_check.js';
import { OfflineStatus } from './offline_status.js';
import { OtherPoint } from './other_point.js';
import { Session } from './session.js';
import { StatusLine } from './status_line.js';
import { guardTaps } from './tap_guard.js';
import { RecordView } from './views/record_view.js';
import { TerminalView } from './views/terminal_view.js';
import { keepInView, showInView } from './viewport.js';
import { describeFailure } from './words.js';

const byId = (id) => document.getElementById(id);
const status = new StatusLine(byId('status'));
const other = new OtherPoint();
const again = byId('again');
const startOverButton = byId('start-over');
const exitLine = byId('exit');
const terminal = new TerminalView({ screen: byId('screen'), announcer: byId('announcer') });
// Whether the next run starts a new intersection rather than running the
// same one again (a correction, the other point).
let fresh = true;
const book = new FieldBook(byId, {
  onStatus: (words) => status.say(words),
  // A new intersection, from the book's Start over, Use P as A or B or
  // another point from the same base: P's side starts as the program's own.
  fresh: () => {
    other.reset();
    fresh = true;
  },
  typedAnswers: () => typedAnswers(),
});

const record = new RecordView(
  {
    answers: byId('answers'),
    point: byId('point'),
    pointX: byId('point-x'),
    pointY: byId('point-y'),
    copy: byId('copy'),
    share: byId('share'),
    other: byId('other'),
  },
  {
    onCorrect: (question) => book.startCorrection(question),
    onOther: showOtherPoint,
    onStatus: (words) => status.say(words),
  },
);

const explainer = new Explainer(
  Object.fromEntries(
    Object.entries({
      sketch: 'sketch',
      side: 'point-side',
      failure: 'failure',
      failureWords: 'failure-words',
      fix: 'fix',
      hint: 'hint',
      hintWords: 'hint-words',
      pointed: 'pointed',
      asTyped: 'as-typed',
      retype: 'retype',
      answer: 'answer',
    }).map(([name, id]) => [name, byId(id)]),
  ),
);

// Whether the input was ended before the six answers.
let endedEarly = false;
let fixNumber = () => {};

// The answers so far as the user typed them: A–P as typed for the other
// point too.
const typedAnswers = () => other.typed(session.answers());

// The other point: a fresh run with A–P negated; the same tap again goes
// back to P.
function showOtherPoint() {
  performance.mark('intersect-other');
  const { question, text } = other.turn(session.answers());
  session.correct(question, text);
  book.entered();
}

// The six lines as the program read them, by question; null for one not
// given.
const readLines = () => inQuestionOrder(session.answers());

function drawPoint(point) {
  const shown = { texts: readLines(), point, mirror: other.shown, names: book.names() };
  record.offerOther(true, shown.mirror);
  explainer.whenReady((explain) => {
    // On AB the two points are one; the way back stays all the same.
    record.offerOther(explain.result(shown) !== 'on' || shown.mirror, shown.mirror);
    performance.mark('intersect-drawn');
  });
}

// Why the program stopped, and the number to correct.
function explainFault(report) {
  const input = { report, texts: readLines(), names: book.names(), endedEarly };
  const lines = session.answers().map(({ text }) => text);
  explainer.whenReady((explain) => {
    const { action, question, words } = explain.fault(input);
    terminal.announce(words);
    fixNumber = action === 'missing' ? () => session.start(lines) : () => book.startCorrection(question);
    // What a surveyor does next is correct the number at fault.
    if (action !== null && document.activeElement === again) byId('fix').focus({ preventScroll: true });
  });
  showInView(byId('outcome'));
}

// A new intersection, with nothing entered.
const startOver = () => book.startOver();

// After a load that failed, "Try again" keeps what was typed, for the
// program to read once it runs; after a run, a new intersection starts.
let againRetries = false;

function tryAgain() {
  session.retry();
  offlineStatus.check();
  entry.focus();
}

// The input goes once the program has ended; a keyboard's focus that was
// in it goes on to what comes next, without moving the result out of view.
function offerAgain(label, retries = false) {
  againRetries = retries;
  const focused = document.activeElement === byId('answer');
  entry.setEnabled(false);
  startOverButton.hidden = true;
  again.textContent = label;
  again.hidden = false;
  if (focused) again.focus({ preventScroll: true });
}

const session = new Session(() => loadEngine('intersect.wasm'), {
  started() {
    book.started();
    terminal.clear();
    record.show([], null);
    explainer.clear();
    endedEarly = false;
    status.started(fresh);
    fresh = false;
    exitLine.textContent = '';
    again.hidden = true;
    startOverButton.hidden = false;
    entry.setEnabled(true);
  },
  output(descriptor, text) {
    performance.mark('intersect-write');
    terminal.showOutput(descriptor, text);
  },
  echo: (line) => terminal.showEcho(line),
  answered: () => record.show(typedAnswers(), session.point(), other.shown),
  waiting(words) {
    book.waiting();
    entry.setPrompt(words);
    book.asked();
    terminal.announce(words);
    if (session.point() === null) keepInView();
    else showInView(byId('outcome'));
  },
  point() {
    const point = session.point();
    record.show(typedAnswers(), point, other.shown);
    drawPoint(point);
    terminal.announce(`P: ${point.x}, ${point.y}`);
    book.reached(point, { side: sideOfP(readLines()) }).then((kept) => status.kept(kept));
  },
  ended(exitCode, report) {
    exitLine.textContent = `The program ended with exit code ${exitCode}.`;
    status.ended(exitCode);
    book.ended(exitCode, report).then((kept) => status.kept(kept));
    offerAgain('New intersection');
    if (exitCode === 0) keepInView();
    else explainFault(report);
  },
  failed(error) {
    book.open();
    status.say(describeFailure(error));
    if (error instanceof LoadError) offerAgain('Try again', true);
    else offerAgain('New intersection');
  },
});
// Whether the program takes `line` as a number, asked of the program itself.
const asNumber = async (line) => takesAsNumber(await session.engine(), line);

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
    line: byId('line'),
  },
  {
    send(lines) {
      for (const line of lines) {
        performance.mark('intersect-enter');
        session.enter(line);
      }
      book.entered();
    },
    correct(question, text) {
      performance.mark('intersect-correct');
      book.corrected(question);
      session.correct(question, other.sent(question, text));
      entry.focus();
      book.entered();
    },
    typed: (value) => book.typed(value),
    end() {
      endedEarly = session.answers().length < kAnswers.length;
      session.end();
    },
    startOver,
    ask: async (line) => (await explainer.load()).ask(line, asNumber, keepInView),
    dropHint: () => explainer.ready?.dropHint(),
  },
);

again.addEventListener('click', () => (againRetries ? tryAgain() : startOver()));
byId('fix').addEventListener('click', () => fixNumber());
book.attach(session, entry, asNumber);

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
  explainer.load().catch(() => {
    // Without it the page computes all the same, without sketch and hints.
  });
  offlineStatus.watch();
  askForLastingStorage(showLasting);
}, 0);
