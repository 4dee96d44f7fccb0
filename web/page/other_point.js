// Which of the two points the page shows: the program's P for the lengths
// as typed, or the other point P′, which the program gives for A–P
// negated, its own rule for the mirror point. While P′ is shown, the
// program reads A–P negated and the panel shows it as typed.
import { kLengthAP, negated } from './dialogue.js';

export class OtherPoint {
  // A–P as typed while P′ is shown, else null.
  #typed = null;

  get shown() {
    return this.#typed !== null;
  }

  // The program's P again, for a new intersection.
  reset() {
    this.#typed = null;
  }

  // `answers` ([{ question, text }], as the program read them) as the user
  // typed them.
  typed(answers) {
    if (this.#typed === null) return answers;
    return answers.map((answer) =>
      answer.question === kLengthAP ? { ...answer, text: this.#typed } : answer,
    );
  }

  // Turns to the other point of the two, from the `answers` as the program
  // read them; returns the correction that makes the program give it:
  // { question, text }.
  turn(answers) {
    const typed = this.#typed ?? answers.find(({ question }) => question === kLengthAP).text;
    this.#typed = this.#typed === null ? typed : null;
    return { question: kLengthAP, text: this.#typed === null ? typed : negated(typed) };
  }

  // What the program is to read for `text`, the answer typed to `question`.
  sent(question, text) {
    if (this.#typed === null || question !== kLengthAP) return text;
    this.#typed = text;
    return negated(text);
  }
}
