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
// "intersect-correct" each time an answer is corrected.
import { Entry } from './entry/entry.js';
import { FieldBook } from './field_book.js';
import { LoadError, loadEngine } from './module_loader.js';
import { takesAsNumber } from './number_check.js';
import { Session } from './session.js';
import { RecordView } from './views/record_view.js';
import { TerminalView } from './views/terminal_view.js';
import { keepInView } from './viewport.js';
import { describeEnd, describeFailure } from './words.js';

const byId = (id) => document.getElementById(id);
const status = byId('status');
const again = byId('again');
const startOverButton = byId('start-over');
const terminal = new TerminalView({ screen: byId('screen'), announcer: byId('announcer') });
const book = new FieldBook(byId, (words) => (status.textContent = words));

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
    onCorrect: (question) => book.startCorrection(question),
    onStatus: (words) => (status.textContent = words),
  },
);

// A new intersection, with nothing entered.
const startOver = () => book.startOver();

function offerAgain(label) {
  entry.setEnabled(false);
  startOverButton.hidden = true;
  again.textContent = label;
  again.hidden = false;
}

const session = new Session(() => loadEngine('intersect.wasm'), {
  started() {
    book.started();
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
    book.waiting();
    entry.setPrompt(words);
    book.asked();
    terminal.announce(words);
    keepInView();
  },
  point() {
    const point = session.point();
    record.show(session.answers(), point);
    terminal.announce(`P: ${point.x}, ${point.y}`);
    book.reached(point);
  },
  ended(exitCode, report) {
    book.ended(exitCode, report);
    status.textContent = describeEnd(exitCode);
    offerAgain('New intersection');
    keepInView();
  },
  failed(error) {
    book.open();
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
      book.entered();
    },
    correct(question, text) {
      performance.mark('intersect-correct');
      book.corrected(question);
      session.correct(question, text);
      entry.focus();
      book.entered();
    },
    typed: (value) => book.typed(value),
    end: () => session.end(),
    startOver,
    takesAsNumber: async (line) => takesAsNumber(await session.engine(), line),
  },
);

again.addEventListener('click', startOver);
book.attach(session, entry, async (line) => takesAsNumber(await session.engine(), line));

session.start();
performance.mark('intersect-ready');

// What the first question does not wait for.
setTimeout(() => {
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch(() => {
      // Without the worker the page still runs; it only does not work offline.
    });
  }
  navigator.storage?.persist?.().catch(() => {
    // Kept results then stay until the browser needs the room.
  });
}, 0);
