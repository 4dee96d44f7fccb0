// The program's transcript as a terminal shows it: its output as it comes,
// in the program's own bytes (CR LF line ends included, which a browser
// shows as one line end), and each line the user entered echoed where the
// program read it. Pieces are appended, never rewritten. Beside it the
// announcements for screen readers, which say only what is new: the
// question the program now waits on, and the result.
const kStreamClass = { 1: 'out', 2: 'error' };

export class TerminalView {
  #screen;
  #announcer;
  #prerendered;
  #pending = [];

  constructor({ screen, announcer }) {
    this.#screen = screen;
    this.#announcer = announcer;
    // The first question, put into the page when it was built, until the
    // program writes it itself.
    this.#prerendered = screen.querySelector('[data-prerendered]');
  }

  // A new run: an empty screen, but for the build's first question while
  // the first run has not written it yet.
  clear() {
    if (!this.#prerendered) this.#screen.replaceChildren();
  }

  // What the program wrote to `descriptor`, 1 or 2. Its first words take
  // the place of those the build put there: the same, but for the CR of
  // the line end, which a document does not keep; or, should a page and
  // module of different builds ever meet, the program's.
  showOutput(descriptor, text) {
    if (this.#prerendered && descriptor === 1) return this.#takeOver(text);
    this.#append(kStreamClass[descriptor], text);
  }

  showEcho(line) {
    this.#append('echo', `${line}\r\n`);
  }

  // Says `words` to a screen reader. What is said within one turn of the
  // page is said at once, in order: the result and the question after it
  // come from one run of the program, and the last alone would be heard.
  announce(words) {
    if (this.#pending.length === 0) queueMicrotask(() => this.#sayPending());
    this.#pending.push(words);
  }

  #sayPending() {
    this.#announcer.textContent = this.#pending.join('. ');
    this.#pending = [];
  }

  #takeOver(text) {
    const prerendered = this.#prerendered;
    this.#prerendered = null;
    prerendered.removeAttribute('data-prerendered');
    prerendered.textContent = text;
  }

  #append(className, text) {
    const piece = document.createElement('span');
    piece.className = className;
    piece.textContent = text;
    this.#screen.append(piece);
  }
}
