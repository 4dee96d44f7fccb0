// What the page's own bundle lends this one when it opens it (kept.js): its
// one home of the six questions (kAnswers), of the digits of P's lines
// (coordinateOf) and of the side of AB that P lies on (sideOfP). A static
// import would build a second copy of them here.
export const terms = { kAnswers: [], coordinateOf: null, sideOfP: null };

export function lend({ kAnswers, coordinateOf, sideOfP }) {
  Object.assign(terms, { kAnswers, coordinateOf, sideOfP });
}
