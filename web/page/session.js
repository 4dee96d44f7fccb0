// One intersection as the user works it out: the lines entered so far, and
// the run of the program that reads them. A correction runs the program
// again from the start with the kept lines, the corrected one in its place
// (it reaches P in a few milliseconds); "Start over" drops the lines.
// What each line answered is learned from the program itself: a question is
// a read of its standard input that follows something written, and the
// line that a question's reads end on is its answer, since a line the
// program skips (an empty one) is followed by another read at the same
// question.
import { kAnswers, pointLines } from './dialogue.js';
import { InputQueue } from './input_queue.js';
import { LoadError } from './module_loader.js';

const encoder = new TextEncoder();

// What one run has shown of itself.
class Run {
  question = 0;
  wroteSinceRead = false;
  output = '';
  errors = '';
  lastLine = '';
  lineOf = [];
  promptOf = [];
  point = null;
  abandoned = false;
  decoders = { 1: new TextDecoder(), 2: new TextDecoder() };

  constructor(onLineStart) {
    this.input = new InputQueue(onLineStart);
  }

  // What was written, as text, which it returns; the last line that is
  // not empty is what the program asks when it next reads.
  written(descriptor, bytes) {
    const text = this.decoders[descriptor].decode(bytes, { stream: true });
    this.wroteSinceRead = true;
    if (descriptor === 2) {
      this.errors += text;
      return text;
    }
    this.output += text;
    const lines = this.output.split('\r\n').filter((line) => line.trim() !== '');
    this.lastLine = lines.at(-1)?.trim() ?? '';
    return text;
  }

  // The question a read goes to: a new one after anything written.
  reading() {
    if (!this.wroteSinceRead) return;
    this.wroteSinceRead = false;
    this.question += 1;
    this.promptOf[this.question] = this.lastLine;
  }
}

export class Session {
  #load;
  #engine = null;
  #events;
  #lines = [];
  #run = null;

  // `load()` resolves to the engine with the module, ready to run the
  // program (loadEngine), and is called once while it succeeds.
  // `events` hears of the runs: started(), output(descriptor, text),
  // echo(line), answered(), waiting(prompt), point() once P is known,
  // ended(exitCode, report) and failed(error).
  constructor(load, events) {
    this.#load = load;
    this.#events = events;
  }

  engine() {
    this.#engine ??= this.#load();
    return this.#engine;
  }

  // A new run with `lines` entered ahead. The page's first run begins in
  // a task of its own, so that the page takes typing first and fetches the
  // module after; later runs begin at once.
  start(lines = []) {
    if (this.#run) this.#run.abandoned = true;
    const run = new Run((index) => this.#lineStarted(run, index));
    this.#run = run;
    this.#lines = [...lines];
    this.#events.started();
    for (const line of lines) run.input.push(encoder.encode(`${line}\n`));
    if (this.#engine === null) setTimeout(() => this.#execute(run), 0);
    else this.#execute(run);
  }

  enter(line) {
    this.#lines.push(line);
    this.#run.input.push(encoder.encode(`${line}\n`));
  }

  // The end of the input, as Ctrl+D at a terminal.
  end() {
    this.#run.input.end();
  }

  // Runs again with the lines entered so far, after a load that failed:
  // the program read none of them, and they wait for it still.
  retry() {
    this.start(this.#lines);
  }

  // Runs again from the start with `text` as the answer to `question`, and
  // the lines entered before it and after, up to the last answer of the six.
  correct(question, text) {
    const run = this.#run;
    const indices = kAnswers.map((answer) => run.lineOf[answer.question]);
    const last = Math.max(...indices.filter((index) => index !== undefined));
    const lines = this.#lines.slice(0, last + 1);
    lines[run.lineOf[question]] = text;
    this.start(lines);
  }

  // The answers so far, by question: [{ question, text }].
  answers() {
    const run = this.#run;
    return run.lineOf.flatMap((index, question) =>
      index === undefined ? [] : [{ question, text: this.#lines[index] }],
    );
  }

  // The lines entered so far, those not yet read too: what a fresh run
  // replays to come back to where this one is.
  lines() {
    return [...this.#lines];
  }

  // P's lines as the program printed them in this run ({ x, y }), or null.
  point() {
    return this.#run.point;
  }

  // The program's own words for a question it has asked.
  promptOf(question) {
    return this.#run.promptOf[question] ?? '';
  }

  async #execute(run) {
    const hooks = {
      write: (descriptor, bytes) => this.#written(run, descriptor, bytes),
      onRead: () => run.reading(),
      onWait: () => this.#waiting(run),
    };
    try {
      const exitCode = await (await this.engine()).run(run.input, hooks);
      if (!run.abandoned) this.#events.ended(exitCode, run.errors);
    } catch (error) {
      // A module that could not be loaded is fetched again by the next run.
      if (error instanceof LoadError) this.#engine = null;
      if (!run.abandoned) this.#events.failed(error);
    }
  }

  #written(run, descriptor, bytes) {
    if (run.abandoned) return;
    this.#events.output(descriptor, run.written(descriptor, bytes));
    if (run.point !== null) return;
    run.point = pointLines(run.output);
    if (run.point !== null) this.#events.point();
  }

  #lineStarted(run, index) {
    if (run.abandoned) return;
    run.lineOf[run.question] = index;
    this.#events.echo(this.#lines[index]);
    this.#events.answered();
  }

  #waiting(run) {
    if (!run.abandoned) this.#events.waiting(run.lastLine);
  }
}
