// The intersection at a glance, the page's own panel beside the transcript:
// A, B and the two lengths as they were typed, each a button that corrects
// it, and P's two lines exactly as the program printed them, in large type,
// with Copy (X and Y as one row of a spreadsheet), Share where the browser
// has it, and the other point of the two.
import { copiedPoint, coordinateOf, inQuestionOrder, kAnswers, kLengthAP } from '../dialogue.js';

const kNames = { X: 'X coordinate of point', Y: 'Y coordinate of point', length: 'length' };

// "the X coordinate of point A", "the length A–P"
export const answerName = ({ point, name }) =>
  name === 'length' ? `the length ${point}` : `the ${kNames[name]} ${point}`;

// The length A–P of the other point is the one typed, on the other side.
const kOtherSide = ', other side';

export class RecordView {
  #elements;
  #point = null;
  #onStatus;

  // `onCorrect(question)` hears a press on an answer, `onOther()` one on
  // the other point; `onStatus(words)` gets what Copy and Share have to say.
  constructor(elements, { onCorrect, onOther, onStatus }) {
    this.#elements = elements;
    this.#onStatus = onStatus;
    for (const button of this.#answerButtons()) {
      button.addEventListener('click', () => onCorrect(Number(button.dataset.question)));
    }
    elements.copy.addEventListener('click', () => this.#copy());
    elements.share.addEventListener('click', () => this.#share());
    elements.other.addEventListener('click', () => onOther());
    elements.share.hidden = typeof navigator.share !== 'function';
  }

  // The answers so far, [{ question, text }], P's lines or null, and
  // whether P is the other point of the lengths as typed.
  show(answers, point, mirror = false) {
    const texts = inQuestionOrder(answers);
    for (const button of this.#answerButtons()) {
      const at = Number(button.dataset.question) - 1;
      const answer = kAnswers[at];
      const text = texts[at];
      const note = mirror && answer.question === kLengthAP ? kOtherSide : '';
      const value = button.querySelector('.answer-value');
      button.disabled = text === null;
      value.textContent = `${text ?? '–'}${note}`;
      const shown = button.textContent.replace(/\s+/g, ' ').trim();
      button.setAttribute(
        'aria-label',
        text === null ? `${shown}, not yet given` : `${shown}: ${answerName(answer)}`,
      );
    }
    this.#showPoint(point, mirror);
  }

  // Whether the other point can be asked for, and by which words.
  offerOther(offered, mirror) {
    const { other } = this.#elements;
    other.hidden = !offered;
    other.textContent = mirror ? 'Back to P' : 'Other point P′';
  }

  #showPoint(point, mirror) {
    this.#point = point;
    this.#elements.point.hidden = point === null;
    if (point === null) return;
    this.#elements.point.classList.toggle('mirror', mirror);
    showLine(this.#elements.pointX, point.x);
    showLine(this.#elements.pointY, point.y);
  }

  #answerButtons() {
    return this.#elements.answers.querySelectorAll('button[data-question]');
  }

  async #copy() {
    try {
      await navigator.clipboard.writeText(copiedPoint(this.#point));
      this.#onStatus('X and Y copied, as one row of two cells.');
    } catch {
      this.#onStatus('This browser does not let the page copy: select a number and copy it yourself.');
    }
  }

  async #share() {
    const { x, y } = this.#point;
    try {
      await navigator.share({ title: 'intersect: P', text: `P: ${x}, ${y}` });
    } catch (error) {
      if (error.name !== 'AbortError') this.#onStatus('The result could not be shared.');
    }
  }
}

// A line of P as printed, its number in an element of its own, so that one
// tap selects the number alone, without the unit, and the number and its
// unit are never broken apart.
function showLine(element, line) {
  const number = coordinateOf(line);
  const at = line.lastIndexOf(number);
  const value = document.createElement('span');
  value.className = 'coordinate';
  value.textContent = number;
  const whole = document.createElement('span');
  whole.className = 'unbroken';
  whole.append(value, line.slice(at + number.length));
  element.replaceChildren(line.slice(0, at), whole);
}
