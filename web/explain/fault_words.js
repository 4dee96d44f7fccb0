// Why the program stopped, in a surveyor's words, beside its own report:
// which of the six numbers is at fault, and the numbers that show it. The
// kind of fault is the program's (its report); which case of a failed
// triangle it is, the page works out in doubles.
import { circles } from './geometry.js';
import { metres } from './words.js';

const capital = (text) => `${text[0].toUpperCase()}${text.slice(1)}`;
const kAdvice = 'A number is written as 1234.5 or -0.25: a decimal point, no comma, no thousands separators.';

// The kind of a report, "Exception EInvalidOp in module … at …" -> "EInvalidOp",
// and its message, the second line.
export function faultOf(report) {
  const [first = '', message = ''] = report.split('\r\n');
  return { kind: /Exception (\w+)/.exec(first)?.[1] ?? '', message };
}

// The question numbers below are the dialogue's, 1 to 6, passed in order
// by the page: A's X and Y, B's X and Y, A–P, B–P.
function notANumber({ answers, names }, last) {
  const { text, token } = answers[last - 1];
  const read = token === text.trim() ? '' : `: it reads “${token}”, the line up to its first blank`;
  return {
    words: `“${text}”, ${names[last - 1]}, is not a number to the program${read}. ${kAdvice}`,
    question: last,
  };
}

function tooLarge({ answers, names }, last) {
  const { token } = answers[last - 1];
  return {
    words: `${token}, ${names[last - 1]}, is too large: the program's numbers go up to about 1.8 × 10³⁰⁸.`,
    question: last,
  };
}

function sums(values) {
  const [r, s] = [values[4], values[5]].map(Math.abs);
  return { r, s, text: (sign, total) => `${metres(r)} ${sign} ${metres(s)} = ${metres(total)}` };
}

// The triangle that does not close, by its case.
const kTriangle = {
  'same points': ({ answers }) => ({
    words: `A and B are the same point (${answers[0]?.token ?? 0}, ${answers[1]?.token ?? 0}): an intersection needs two points apart.`,
    question: 3,
    why: 'A and B are one point',
  }),
  'zero length': ({ values, names }) => {
    const question = values[4] === 0 ? 5 : 6;
    return {
      words: `${capital(names[question - 1])} is zero: both lengths must be more than nothing.`,
      question,
      why: 'a length of zero',
    };
  },
  apart: ({ values }, ab) => {
    const { r, s, text } = sums(values);
    return {
      words: `The lengths do not reach across AB: A–P + B–P = ${text('+', r + s)}, shorter than AB = ${metres(ab)}. The circles about A and B do not meet.`,
      question: 6,
      why: 'they do not meet',
    };
  },
  inside: ({ values }, ab) => {
    const { r, s } = sums(values);
    return {
      words: `One circle lies inside the other: the lengths differ by ${metres(Math.max(r, s))} − ${metres(Math.min(r, s))} = ${metres(Math.abs(r - s))}, more than AB = ${metres(ab)}.`,
      question: r > s ? 5 : 6,
      why: 'one lies inside the other',
    };
  },
  'two points': ({ values }, ab) => ({
    words: `The lengths only just meet, on the line AB (A–P + B–P = ${metres(Math.abs(values[4]) + Math.abs(values[5]))}, AB = ${metres(ab)}), and in the program's rounding they miss by a hair. Correct a length by a millimetre.`,
    question: 6,
    why: 'they only just touch',
  }),
};

function triangle(fault) {
  const { values } = fault;
  const input = {
    a: { x: values[0], y: values[1] },
    b: { x: values[2], y: values[3] },
    ap: values[4],
    bp: values[5],
  };
  const { meeting, ab } = circles(input);
  const explained = kTriangle[meeting]?.(fault, ab);
  return explained ? { ...explained, input } : null;
}

const kFarApart = {
  words:
    'These numbers are too large to compute with: a difference, a square or P goes beyond about 1.8 × 10³⁰⁸.',
  question: 3,
};

// The words for a fault of a kind that a number read ends with, or null.
function readFault(fault, { kind, message }, values) {
  const last = fault.answers.findLastIndex(Boolean) + 1;
  if (kind === 'EInOutError' && message === 'Invalid numeric input.') return notANumber(fault, last);
  if (kind === 'EOverflow' && !Number.isFinite(values[last - 1])) return tooLarge(fault, last);
  return null;
}

// { report, answers: [{ text, token, value } or null] × 6, names × 6 } ->
// { words, question, input? } (input, the circles to draw, where they show why).
export function faultWords(fault) {
  const report = faultOf(fault.report);
  const values = fault.answers.map((answer) => answer?.value ?? 0);
  const read = readFault(fault, report, values);
  if (read !== null) return read;
  if (report.kind === 'EOverflow') return kFarApart;
  if (report.kind === 'EInvalidOp' || report.kind === 'EZeroDivide')
    return triangle({ ...fault, values }) ?? kFarApart;
  return { words: `The program stopped with an error: ${report.message}`, question: null };
}
