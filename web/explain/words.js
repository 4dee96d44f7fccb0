// What the sketch shows, in words: where P lies, for the panel and as the
// drawing's text alternative. Lengths the page computed in doubles are
// given to the program's three decimals.
import { circles } from './geometry.js';

export const metres = (value) => (Math.abs(value) < 1e9 ? value.toFixed(3) : value.toPrecision(4));

// "P, left of AB seen from A" / "P′, the other point: right of AB seen from A"
export function sideWords({ side }, mirror) {
  const name = mirror ? 'P′, the other point:' : 'P,';
  if (side === 'on') return `${name} on the line AB, where both points are one`;
  return `${name} ${side} of AB seen from A`;
}

const kOpposite = { left: 'right', right: 'left' };

// The sketch of a result, for those who cannot see it.
export function resultAlternative(input, where) {
  const { ab } = circles(input);
  const shown = input.mirror ? 'P′' : 'P';
  const [a, b] = ['A', 'B'].map((letter) =>
    input.names[letter] ? `${letter} (${input.names[letter]})` : letter,
  );
  const base = `Sketch, X up: ${a} and ${b} ${metres(ab)} m apart, circles of ${metres(Math.abs(input.ap))} m about A and ${metres(Math.abs(input.bp))} m about B`;
  if (where.side === 'on') return `${base}; they touch at ${shown}, on the line AB.`;
  const other = input.mirror ? 'P' : 'P′';
  return (
    `${base}; ${shown} ${where.side} of AB seen from A, ${metres(where.height)} m from it; ` +
    `${other}, the mirror point, on the ${kOpposite[where.side]}.`
  );
}

// The circles of a failed intersection, for those who cannot see them.
export function circlesAlternative(input, why) {
  const { ab, r, s } = circles(input);
  return `Sketch, X up: A and B ${metres(ab)} m apart, circles of ${metres(r)} m about A and ${metres(s)} m about B: ${why}.`;
}
