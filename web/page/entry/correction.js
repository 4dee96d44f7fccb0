// An answer being corrected. The input then holds it, and the label above
// the input names the question it answered; otherwise the label holds the
// question the program now asks, in its own words.
export class Correction {
  #elements;
  #question = null;
  #asked = '';

  // `elements`: the label (prompt), the input (answer), Enter and the
  // button that cancels the correction.
  constructor(elements) {
    this.#elements = elements;
    elements.cancel.addEventListener('click', () => this.stop());
  }

  // The question being corrected, or null.
  get question() {
    return this.#question;
  }

  // The program's own words for what it now asks.
  setAsked(words) {
    this.#asked = words;
    if (this.#question === null) this.#elements.prompt.textContent = words;
  }

  // Puts `text`, the answer to `question`, into the input to be corrected;
  // `words` are the question's.
  start(question, text, words) {
    this.#question = question;
    const { prompt, answer, enter, cancel } = this.#elements;
    prompt.textContent = `Correct: ${words}`;
    answer.value = text;
    answer.disabled = false;
    enter.disabled = false;
    cancel.hidden = false;
    answer.focus();
    answer.select();
  }

  stop() {
    this.#question = null;
    const { prompt, answer, cancel } = this.#elements;
    prompt.textContent = this.#asked;
    answer.value = '';
    cancel.hidden = true;
  }
}
