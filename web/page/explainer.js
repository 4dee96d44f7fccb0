// The explain bundle (explain.js, fetched beside the page once it takes
// typing): the hint before a line, the sketch of P, the words for a fault.
// It gets what it needs of the page once, here, so that the six questions,
// the reading of a line and the comma test each stay in one place.
import { openedOnce } from './bundles.js';
import { coordinateOf, kAnswers, reading } from './dialogue.js';
import { hasComma, withPoints } from './entry/comma_hint.js';
import { answerName } from './views/record_view.js';

const kKnown = { kAnswers, names: kAnswers.map(answerName), reading, coordinateOf, hasComma, withPoints };
const openExplain = openedOnce('explain.js', (bundle, elements) => bundle.explainer(kKnown, elements));

export class Explainer {
  #elements;
  #ready = null;
  #asked = null;

  // `elements`: where the bundle shows its drawing and words (its explainer).
  constructor(elements) {
    this.#elements = elements;
  }

  // The explainer once it has come, else null: what is drawn within the
  // frame of an Enter cannot wait for a promise.
  get ready() {
    return this.#ready;
  }

  // Resolves to the explainer; a bundle that could not be fetched is
  // asked for again next time.
  load() {
    return openExplain(this.#elements).then((explain) => (this.#ready = explain));
  }

  // Runs `show(explainer)` now, or once the bundle has come: only the last
  // asked for waits, and none after clear().
  whenReady(show) {
    const asked = {};
    this.#asked = asked;
    if (this.#ready !== null) show(this.#ready);
    else
      this.load().then(
        (explain) => this.#asked === asked && show(explain),
        () => {},
      );
  }

  clear() {
    this.#asked = null;
    this.#ready?.clear();
  }
}
