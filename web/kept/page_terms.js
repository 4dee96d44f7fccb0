// What the page's own bundle lends this one when it opens it (kept.js): its
// one home of the six questions (kAnswers) and of the digits of P's lines
// (coordinateOf). A static import would build a second copy of them here.
export const terms = { kAnswers: [], coordinateOf: null };

export function lend({ kAnswers, coordinateOf }) {
  Object.assign(terms, { kAnswers, coordinateOf });
}
