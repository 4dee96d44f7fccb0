// The field book's side of the page: the results kept (KeptResults), the
// intersection in progress as the book sees it (CurrentPoint), both from
// kept.js, fetched in the task after the first question; its draft kept
// for the tab; points of the book picked as A and B; and the book's own
// tools (book.js), fetched the first time they are used, or once the page
// is idle when the book holds points. The page tells it what the
// program does (started, waiting, asked, reached, ended) and what the user
// does (entered, typed, a correction); it answers through the session and
// the entry it is attached to.
import { openedOnce } from './bundles.js';
import { coordinateOf, inQuestionOrder, kAnswers, sideOfP } from './dialogue.js';
import { Draft } from './draft.js';

// The field book as the page keeps and shows it (kept.js, from web/kept/),
// fetched once the program has asked its first question, so that the
// document's own script stays as small as the page's start needs; it is
// lent what it needs of the page's bundle.
const openKept = openedOnce('kept.js', (kept, lent) => kept.openKept(lent));

// The book's tools (book.js, from web/book/), fetched the first time the
// book is used, or once the page is idle when the book holds points;
// `deps` is what they need of the page.
const openBook = openedOnce('book.js', (book, deps) => book.openBook(deps));

const kKeptIds = {
  list: 'kept-list',
  deleteAll: 'delete-all',
  empty: 'kept-empty',
  failure: 'kept-failure',
  question: 'kept-question',
  questionText: 'kept-question-text',
  confirm: 'kept-confirm',
  cancel: 'kept-cancel',
  undoLine: 'kept-undo-line',
  undoText: 'kept-undo-text',
  undo: 'kept-undo',
  imports: 'kept-imports',
  aside: 'kept-aside',
};

const kNamingIds = {
  name: 'p-name',
  description: 'p-description',
  actions: 'p-actions',
  useA: 'use-as-a',
  useB: 'use-as-b',
  sameBase: 'same-base',
  wasCorrection: 'was-correction',
  nameA: 'name-a',
  nameB: 'name-b',
};

const elementsOf = (ids, byId) => Object.fromEntries(Object.entries(ids).map(([key, id]) => [key, byId(id)]));

export class FieldBook {
  #byId;
  #store = null;
  #randomId = null;
  #draft = new Draft();
  #kept = null;
  #current = null;
  #onStatus;
  #fresh;
  #typedAnswers;
  #session = null;
  #entry = null;
  #takesAsNumber = null;
  // The book's tools, once fetched; B's point, to be sent when the program
  // asks for B; the question being corrected; what a resumed intersection
  // takes up once its lines are replayed; whether the run has ended.
  #tools = null;
  #ready = null;
  #pendingB = null;
  #correcting = null;
  #resuming = null;
  #finished = false;

  // `onStatus(words)` says what the page's status line is to say;
  // `fresh()` hears that a new intersection begins; `typedAnswers()` gives
  // the session's answers as the user typed them, which for the other
  // point is A–P as typed, not negated as the program reads it. The book's
  // views are made in open(), after the first question: the page's start
  // does without them.
  constructor(byId, { onStatus, fresh, typedAnswers }) {
    this.#byId = byId;
    this.#onStatus = onStatus;
    this.#fresh = fresh;
    this.#typedAnswers = typedAnswers;
  }

  // The session and the entry of the page, and `takesAsNumber(line)`, the
  // program's own judgement of a line.
  attach(session, entry, takesAsNumber) {
    this.#session = session;
    this.#entry = entry;
    this.#takesAsNumber = takesAsNumber;
  }

  // The book's buttons, and the file input of "Import points", which is
  // made here, once the program has asked its first question, not with the
  // document: a file input costs Firefox a millisecond of the page's start.
  #listenToTools() {
    const byId = this.#byId;
    const file = Object.assign(document.createElement('input'), {
      type: 'file',
      id: 'import-file',
      className: 'visually-hidden',
      accept: '.csv,.txt,.tsv,text/csv,text/plain',
    });
    byId('import-label').before(file);
    file.addEventListener('change', () => {
      const [chosen] = file.files;
      file.value = '';
      if (chosen) this.#useTools((tools) => tools.importFile(chosen));
    });
    byId('add-point').addEventListener('click', () => this.#useTools((tools) => tools.addPoint()));
    byId('find-point').addEventListener('click', () => this.#useTools((tools) => tools.findPoint()));
    byId('export').addEventListener('click', () => this.#useTools((tools) => tools.exportBook()));
    byId('cancel').addEventListener('click', () => {
      this.#correcting = null;
      // The question asked before the correction may take a point again.
      this.#tools?.at(this.#pickable());
      this.save();
    });
  }

  // Uses the book's tools once the book's store is there.
  #useTools(use) {
    this.#whenReady(() => this.#withTools(use));
  }

  // The book's store and views fetched and made, the book read and shown,
  // the intersection in progress taken up, the tools fetched if there are
  // points to pick: once the program has asked its first question itself
  // (or could not be run), so that none of it holds the module up.
  async open() {
    if (this.#ready !== null) return;
    this.#ready = openKept({ kAnswers, coordinateOf, sideOfP });
    if (this.#byId('import-file') === null) this.#listenToTools();
    let kept;
    try {
      kept = await this.#ready;
    } catch {
      this.#ready = null;
      this.#byId('kept-failure').textContent =
        'The field book could not be loaded: results are not kept. Reload the page to try again.';
      return;
    }
    this.#make(kept);
    this.#kept.refresh().then((points) => this.#prefetch(points));
    this.#resume();
  }

  #make({ BookStore, KeptResults, CurrentPoint, randomId }) {
    const byId = this.#byId;
    this.#store = new BookStore();
    this.#randomId = randomId;
    this.#kept = new KeptResults(this.#store, elementsOf(kKeptIds, byId), {
      use: (point, as) => this.useAs(point, as),
      edit: (record) => this.#useTools((tools) => tools.editPoint(record)),
    });
    this.#current = new CurrentPoint(this.#store, elementsOf(kNamingIds, byId), {
      use: (point, as) => this.useAs(point, as),
      sameBase: () => this.#fromSameBase(),
      onStatus: this.#onStatus,
      onChange: () => this.save(),
    });
  }

  // The names of the points of the book picked as A and B: { A, B }, each
  // null where it was typed.
  names() {
    return this.#current?.from ?? { A: null, B: null };
  }

  // A new run of the program has started.
  started() {
    this.#finished = false;
  }

  // The program waits for a line: B's point goes, if it waits to.
  waiting() {
    this.open();
    if (this.#pendingB !== null && this.#session.answers().length === 2) {
      this.#pick('B', this.#pendingB);
      this.#pendingB = null;
    }
  }

  // The program's question is on the page.
  asked() {
    if (this.#resuming !== null) this.#resumed();
    this.#tools?.at(this.#pickable());
  }

  // P, as the program printed it, with what the page says of it
  // (`more`: the side of AB). Resolves to what was kept (CurrentPoint's
  // keep), or to undefined where the book could not be opened.
  reached(point, more = {}) {
    return this.#whenReady(() => {
      this.#current.reached(point);
      return this.#keep({ point, ...more });
    });
  }

  // Resolves as reached() does, for the report of a run that failed; to
  // undefined when nothing is to be kept.
  ended(exitCode, report) {
    this.#finished = true;
    return this.#whenReady(() => {
      this.save();
      return exitCode !== 0 && report !== '' ? this.#keep({ report }) : undefined;
    });
  }

  // Resolves to what `run` returns once the book's store and views are
  // there: at once, or when kept.js has come; to undefined without them.
  #whenReady(run) {
    if (this.#current !== null) return Promise.resolve().then(run);
    return (this.#ready ?? Promise.reject()).then(
      () => (this.#current !== null ? run() : undefined),
      () => undefined,
    );
  }

  entered() {
    this.save();
  }

  typed(value) {
    this.#tools?.typed(value);
    this.save();
  }

  // The answer to `question` is to be corrected; the input holds it as the
  // user typed it.
  startCorrection(question) {
    const text = this.#typedAnswers().find((given) => given.question === question)?.text;
    if (text === undefined) return;
    this.#correcting = question;
    this.#tools?.at(this.#pickable());
    this.#entry.startCorrection(question, text, this.#session.promptOf(question));
    this.save();
  }

  // The answer to `question` has been corrected, and the program runs
  // again with it.
  corrected(question) {
    this.#correcting = null;
    this.#whenReady(() => this.#current.corrected(question));
  }

  // A new intersection, with nothing entered.
  startOver() {
    this.#begin(undefined, []);
    this.save();
  }

  // A new intersection from a point of the book ({ name, x, y }): as A at
  // once, as B when the program asks for B.
  useAs(point, as) {
    this.#begin(undefined, []);
    if (as === 'A') this.#pick('A', point);
    else this.#pendingB = point;
    this.save();
  }

  // A new intersection from the points picked already (`from`, or none),
  // with `lines` entered; the caller saves the draft.
  #begin(from, lines) {
    this.#fresh();
    this.#pendingB = null;
    this.#correcting = null;
    this.#current?.start(from);
    this.#entry.reset();
    this.#session.start(lines);
    this.#entry.focus();
  }

  save() {
    // Before open() there is nothing of the book's to keep.
    if (this.#current === null) return;
    const typed = this.#byId('answer').value;
    // Once P is kept the intersection is done, unless a correction of it is
    // under way: a reload then starts the next one.
    const done = this.#finished || (this.#session.point() !== null && this.#correcting === null);
    const lines = done ? [] : this.#session.lines();
    const point = this.#current.state;
    this.#draft.save({ lines, point, pendingB: this.#pendingB, correcting: this.#correcting, typed });
  }

  // A point of the book as A or B, its coordinates sent as the program's
  // lines, as typed.
  #pick(as, point) {
    this.#current.picked(as, point.name);
    this.#entry.pick([point.x, point.y]);
  }

  // Another point from the A and B of this intersection: only the lengths
  // are asked.
  #fromSameBase() {
    const ofAB = new Set(
      kAnswers.filter(({ point }) => point === 'A' || point === 'B').map((a) => a.question),
    );
    const lines = this.#session
      .answers()
      .filter(({ question }) => ofAB.has(question))
      .map(({ text }) => text);
    this.#begin(this.#current.from, lines);
    this.save();
  }

  // The six answers as typed, by question; null for one not given.
  #givenAnswers() {
    return inQuestionOrder(this.#typedAnswers());
  }

  async #keep(outcome) {
    const kept = await this.#current.keep(outcome, this.#givenAnswers());
    this.#kept.stored(kept !== null);
    return kept;
  }

  // Goes on with the intersection this tab had in progress, if there is
  // one and nothing has been entered since the page loaded: its lines
  // replayed into a fresh run, the correction under way taken up again
  // once the run has asked its question.
  #resume() {
    const saved = this.#draft.load();
    if (this.#session.lines().length !== 0 || !saved?.lines?.length) return this.#current.start();
    this.#current.restore(saved.point);
    this.#pendingB = saved.pendingB ?? null;
    this.#resuming = { correcting: saved.correcting ?? null, typed: saved.typed ?? '' };
    return this.#session.start(saved.lines);
  }

  // Once the replayed run waits: the correction and the input as they were.
  #resumed() {
    const { correcting, typed } = this.#resuming;
    this.#resuming = null;
    if (correcting !== null) this.startCorrection(correcting);
    this.#byId('answer').value = typed;
  }

  // The question a point of the book may answer now: 0 during a
  // correction and once there is a P.
  #pickable() {
    const session = this.#session;
    return this.#correcting === null && session.point() === null ? session.answers().length + 1 : 0;
  }

  #deps() {
    const byId = this.#byId;
    return {
      store: this.#store,
      elements: {
        panel: byId('book-panel'),
        input: byId('answer'),
        list: byId('picker'),
        more: byId('picker-more'),
        open: byId('pick-open'),
      },
      newId: this.#randomId,
      takesAsNumber: this.#takesAsNumber,
      pick: (as, point) => this.#pick(as, point),
      say: (words) => this.#kept.say(words),
    };
  }

  #withTools(use) {
    const opening = openBook(this.#deps()).then((tools) => {
      this.#tools = tools;
      tools.at(this.#pickable());
      return tools;
    });
    opening.then(use, () =>
      this.#kept.say('The tools of the field book could not be loaded. Try again once online.'),
    );
    return opening;
  }

  // Fetches the book's tools once the page is idle, if the book holds
  // points to pick: the first question may be answered by one.
  #prefetch(points) {
    if (points === 0) return;
    const idle = globalThis.requestIdleCallback ?? ((run) => setTimeout(run, 0));
    idle(() => this.#withTools(() => {}).catch(() => {}));
  }
}
