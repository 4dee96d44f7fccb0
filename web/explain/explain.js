// The explain bundle: what the page says and draws of the program's
// answers, beyond its bytes: the hint before a line it would misread, a
// sketch of the intersection with where P lies, and why a run stopped.
// Fetched after the page takes typing, so the first script goes without
// it; what it needs of the page comes in as arguments (`known`: the six
// questions kAnswers and their names, the dialogue's reading of a line
// and of P's lines, the comma test), so that each stays in one place, and
// so do the elements it shows its drawing and words in.
import { drawCircles, drawIntersection } from './figure.js';
import { faultWords } from './fault_words.js';
import { HintView } from './hint_view.js';
import { hintFor } from './line_hint.js';
import { circlesAlternative, resultAlternative, sideWords } from './words.js';

// The answers as the program read them: [{ text, token, value }] from the
// lines by question, null for one not given.
const readAll = (texts, reading) =>
  texts.map((text) => {
    if (text === null) return null;
    const { token } = reading(text);
    return { text, token, value: Number(token) };
  });

// A and B as numbers typed, not points of the field book.
const kNoNames = { A: null, B: null };

// Draws P and the other point into `svg`: `texts`, the six lines as the
// program read them; `point`, P's lines; `mirror`, whether it is the other
// point of the lengths as typed; `names`, of A and B where they are points
// of the field book -> { side, words, alternative }, or null where the
// numbers cannot be drawn.
function drawResult(known, svg, { texts, point, mirror, names = kNoNames }) {
  const values = readAll(texts, known.reading).map((answer) => answer.value);
  const p = { x: Number(known.coordinateOf(point.x)), y: Number(known.coordinateOf(point.y)) };
  if (![...values, p.x, p.y].every(Number.isFinite)) return null;
  const [xA, yA, xB, yB, ap, bp] = values;
  const input = { a: { x: xA, y: yA }, b: { x: xB, y: yB }, ap, bp, p, mirror, names };
  const where = drawIntersection(svg, input);
  return { side: where.side, words: sideWords(where, mirror), alternative: resultAlternative(input, where) };
}

// "Correct X of B", "Correct A–P"
const correctWords = ({ point, name }) => `Correct ${name === 'length' ? point : `${name} of ${point}`}`;

// The end of the input before the six answers, which the program reads as
// zeros, and what to do about it.
function earlyEnd(given) {
  return {
    lead: `The input ended after ${given} of the 6 numbers: the program took the other ${6 - given} as zero. `,
    action: 'missing',
    label: 'Enter the missing numbers',
  };
}

// Why there is no P, and the circles where they show it: `report`, the
// program's; `texts` and `names` as for result(); `endedEarly`, whether
// the input was ended before the six answers -> { words, question, action
// ('correct', 'missing' or null), label, alternative (null where nothing
// is drawn) }.
function explainFault(known, svg, { report, texts, names = kNoNames, endedEarly }) {
  const answers = readAll(texts, known.reading);
  const explained = faultWords({ report, answers, names: known.names });
  const drawn = explained.input !== undefined && drawCircles(svg, explained.input, names);
  const offer =
    explained.question === null
      ? { lead: '', action: null, label: '' }
      : { lead: '', action: 'correct', label: correctWords(known.kAnswers[explained.question - 1]) };
  const { lead, action, label } = endedEarly ? earlyEnd(answers.filter(Boolean).length) : offer;
  return {
    words: `${lead}${explained.words}`,
    question: explained.question,
    action,
    label,
    alternative: drawn ? circlesAlternative(explained.input, explained.why) : null,
  };
}

function show(sketch, alternative) {
  sketch.toggleAttribute('hidden', alternative === null);
  sketch.setAttribute('aria-label', alternative ?? '');
}

// `elements`: the drawing (sketch), the words of where P lies (side), the
// block of a fault (failure) with its words (failureWords) and the button
// that offers what to do (fix), and the hint's (HintView).
export function explainer(known, elements) {
  const { sketch, side, failure, failureWords, fix } = elements;
  const hint = new HintView(elements);
  return {
    // What to send of `line`: { line } or { retype }, or null to drop it
    // (HintView); the hint, where there is one, is shown first, and
    // `shown()` told.
    async ask(line, takesAsNumber, shown) {
      const words = await hintFor(line, takesAsNumber, known);
      if (words === null) return { line };
      const chosen = hint.ask(line, words);
      shown();
      return chosen;
    },
    dropHint: () => hint.drop(),
    // Nothing drawn, nothing said.
    clear() {
      show(sketch, null);
      sketch.replaceChildren();
      side.textContent = '';
      failure.hidden = true;
    },
    // Draws P and says where it lies (drawResult's input); returns the side.
    result(input) {
      const drawn = drawResult(known, sketch, input);
      side.textContent = drawn?.words ?? '';
      show(sketch, drawn?.alternative ?? null);
      return drawn?.side;
    },
    // Says why the program stopped (explainFault's input) and offers what to
    // do about it; returns { action, question }.
    fault(input) {
      const explained = explainFault(known, sketch, input);
      failureWords.textContent = explained.words;
      fix.hidden = explained.action === null;
      fix.textContent = explained.label;
      failure.hidden = false;
      show(sketch, explained.alternative);
      return explained;
    },
  };
}
