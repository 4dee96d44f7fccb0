// A line that the program would misread is held back with a hint before
// it is sent, which offers it as the program would read it best, as typed,
// or back in the input to be corrected. The hint is the explain bundle's
// (its line_hint.js, with the program asked); here is only which lines are
// worth the question: those with a comma, an apostrophe or a space that
// some keypads put between thousands, or more than one word. The rest go
// as they are, without a question.
import { reading } from '../dialogue.js';
import { hasComma } from './comma_hint.js';

const kMarks = /['’\u00a0\u202f]/;

export const mayMisread = (line) => hasComma(line) || kMarks.test(line) || reading(line).rest !== '';
