// What the page shows of a run: the program's output as it comes, in the
// program's own bytes (its CR LF line ends included, which a browser shows
// as one line end); each answer echoed below its prompt, as a terminal
// echoes it; the prompt named for screen readers; and how the run stands,
// in words. Each piece is appended, never rewritten, so that a screen
// reader hears only what is new.
const kStreamClass = { 1: 'out', 2: 'error' };

// Plain words for what can keep the program from running.
const kLoadFailures = {
  offline:
    'The calculator could not be loaded: there is no network connection. Connect once and try again; after that it works offline.',
  missing: 'The calculator could not be loaded: this site does not have its program file, intersect.wasm.',
  damaged:
    'The calculator could not be loaded: its program file, intersect.wasm, is damaged. Try again; if this goes on, the site needs a fresh copy.',
  unable: 'This browser cannot run the calculator: it has no WebAssembly.',
};

export class TerminalView {
  #elements;
  #decoders = {};
  #lastLine = '';

  constructor(elements) {
    this.#elements = elements;
  }

  // A new run: an empty screen and a decoder of its own for each stream.
  clear() {
    this.#elements.screen.replaceChildren();
    this.#elements.status.textContent = '';
    this.#decoders = { 1: new TextDecoder(), 2: new TextDecoder() };
    this.#lastLine = '';
  }

  // What the program wrote to `descriptor`, 1 or 2.
  showOutput(descriptor, bytes) {
    const text = this.#decoders[descriptor].decode(bytes, { stream: true });
    this.#append(kStreamClass[descriptor], text);
    if (descriptor === 1) this.#namePrompt(text);
  }

  // A line as the user entered it, with the line end a terminal echoes.
  showEcho(line) {
    this.#append('echo', `${line}\r\n`);
  }

  showEnd(exitCode) {
    this.#elements.prompt.textContent = 'The program has ended.';
    const words = exitCode === 0 ? 'Finished' : 'Stopped with an error';
    this.#elements.status.textContent = `${words} (exit code ${exitCode}).`;
  }

  showLoadFailure(kind) {
    this.#elements.prompt.textContent = 'The calculator is not running.';
    this.#elements.status.textContent = kLoadFailures[kind];
  }

  showBreakdown(error) {
    this.#elements.prompt.textContent = 'The program has ended.';
    this.#elements.status.textContent =
      `The calculator stopped unexpectedly (${error.message}). ` +
      'This run computed nothing; start a new intersection.';
  }

  #append(className, text) {
    const piece = document.createElement('span');
    piece.className = className;
    piece.textContent = text;
    this.#elements.screen.append(piece);
  }

  // The label of the input names what the program asks for: the last line
  // it wrote that is not empty.
  #namePrompt(text) {
    const lines = `${this.#lastLine}${text}`.split('\r\n');
    this.#lastLine = lines.pop();
    const asked = [...lines, this.#lastLine].map((line) => line.trim()).filter((line) => line !== '');
    if (asked.length > 0) this.#elements.prompt.textContent = asked.at(-1);
  }
}
