// The user's side of the terminal. A line is entered with Enter; a paste of
// several lines is what a terminal makes of it, each line entered as it
// ends and what follows the last line break left in the input. Lines with a
// comma that the program would refuse are held back with a hint first: the
// program reads a decimal point. Whatever is entered meanwhile waits behind
// them, so that every line reaches the program in the order it was typed
// and answers its own question. An answer can also be corrected: the input
// then holds it, and Enter puts the corrected one in its place.
const kDecimalComma = /,/g;

export class Entry {
  #elements;
  #actions;
  #correcting = null;
  // While the hint asks about lines: { lines, settle(linesToSend or null) }.
  #held = null;
  // Each offer of lines runs after the one before it has been sent.
  #offers = Promise.resolve();
  // Counts the resets: an offer made before the last one is dropped.
  #generation = 0;

  // `actions`: send(lines) for lines entered, correct(question, text),
  // end(), startOver(), and refused(lines), which resolves to whether the
  // program would refuse any of them.
  constructor(elements, actions) {
    this.#elements = elements;
    this.#actions = actions;
    const { form, answer, sign, end, startOver, cancel, pointed, asTyped } = elements;
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      this.#submit();
    });
    answer.addEventListener('paste', (event) => this.#paste(event));
    sign.addEventListener('click', () => this.#changeSign());
    end.addEventListener('click', () => this.#afterOffers(() => actions.end()));
    startOver.addEventListener('click', () => actions.startOver());
    cancel.addEventListener('click', () => this.#stopCorrecting());
    pointed.addEventListener('click', () => this.#release((line) => line.replace(kDecimalComma, '.')));
    asTyped.addEventListener('click', () => this.#release((line) => line));
  }

  setEnabled(enabled) {
    const { answer, enter, sign, end } = this.#elements;
    for (const control of [answer, enter, sign, end]) control.disabled = !enabled;
  }

  focus() {
    this.#elements.answer.focus();
  }

  // Drops what waits to be sent, the lines on hold and those entered after
  // them: a new intersection starts with nothing entered.
  reset() {
    this.#generation += 1;
    this.#offers = Promise.resolve();
    this.#settleHeld(null);
  }

  // The program's own words for what it now asks.
  setPrompt(words) {
    if (this.#correcting === null) this.#elements.prompt.textContent = words;
    this.#elements.prompt.dataset.asked = words;
  }

  // Puts `text`, the answer to `question`, into the input to be corrected.
  startCorrection(question, text, words) {
    this.#correcting = question;
    const { prompt, answer, cancel } = this.#elements;
    prompt.textContent = `Correct: ${words}`;
    answer.value = text;
    answer.disabled = false;
    this.#elements.enter.disabled = false;
    cancel.hidden = false;
    answer.focus();
    answer.select();
  }

  #stopCorrecting() {
    this.#correcting = null;
    const { prompt, answer, cancel } = this.#elements;
    prompt.textContent = prompt.dataset.asked ?? '';
    answer.value = '';
    cancel.hidden = true;
  }

  #submit() {
    const { answer } = this.#elements;
    if (answer.disabled) return;
    const line = answer.value;
    answer.value = '';
    this.#offer([line]);
    answer.focus();
  }

  #paste(event) {
    const text = event.clipboardData?.getData('text/plain');
    if (text === undefined) return;
    event.preventDefault();
    const { answer } = this.#elements;
    const [first, ...rest] = text.split(/\r\n|\r|\n/);
    answer.setRangeText(first, answer.selectionStart, answer.selectionEnd, 'end');
    if (rest.length === 0) return;
    const lines = [answer.value, ...rest.slice(0, -1)];
    answer.value = rest.at(-1);
    this.#offer(lines);
  }

  // Sends the lines, after whatever was offered before them, unless one
  // has a comma that the program would refuse: then they wait for the
  // user's word on the hint.
  #offer(lines) {
    this.#afterOffers(async () => {
      const generation = this.#generation;
      const toSend = (await this.#refused(lines)) ? await this.#hold(lines) : lines;
      if (toSend !== null && generation === this.#generation) this.#send(toSend);
    });
  }

  // Runs `step` once every offer made before it is done, unless the entry
  // is reset first.
  #afterOffers(step) {
    const generation = this.#generation;
    this.#offers = this.#offers.then(() => (generation === this.#generation ? step() : undefined));
  }

  // A check that cannot be made refuses nothing: the program then says
  // itself what it makes of the line.
  #refused(lines) {
    if (!lines.some((line) => line.includes(','))) return Promise.resolve(false);
    return this.#actions.refused(lines).catch(() => false);
  }

  #send(lines) {
    if (this.#correcting === null) {
      this.#actions.send(lines);
      return;
    }
    // The first line is the correction; a paste's further lines follow it,
    // as at a terminal.
    const question = this.#correcting;
    this.#stopCorrecting();
    this.#actions.correct(question, lines[0]);
    if (lines.length > 1) this.#actions.send(lines.slice(1));
  }

  // Resolves to the lines as the user chooses to send them on the hint, or
  // to null when they are dropped.
  #hold(lines) {
    const { hint, pointed } = this.#elements;
    const withPoints = lines.map((line) => line.replace(kDecimalComma, '.'));
    pointed.textContent = `Send ${withPoints.join(', ')}`;
    hint.hidden = false;
    pointed.focus();
    return new Promise((settle) => {
      this.#held = { lines, settle };
    });
  }

  #release(rewrite) {
    if (this.#held === null) return;
    this.#settleHeld(this.#held.lines.map(rewrite));
    this.#elements.answer.focus();
  }

  #settleHeld(lines) {
    const held = this.#held;
    this.#held = null;
    this.#elements.hint.hidden = true;
    held?.settle(lines);
  }

  #changeSign() {
    const { answer } = this.#elements;
    answer.value = answer.value.startsWith('-') ? answer.value.slice(1) : `-${answer.value}`;
    answer.focus();
  }
}
