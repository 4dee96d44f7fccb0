// What the page knows of the program's dialogue, in this one place: which
// of its questions are the six numbers of an intersection, and which of its
// lines are P's. The texts themselves are always the program's own.

// The questions in the order the program asks them, numbered from 1 as the
// page counts them (a question is a read that follows something written).
export const kAnswers = [
  { question: 1, point: 'A', name: 'X' },
  { question: 2, point: 'A', name: 'Y' },
  { question: 3, point: 'B', name: 'X' },
  { question: 4, point: 'B', name: 'Y' },
  { question: 5, point: 'A–P', name: 'length' },
  { question: 6, point: 'B–P', name: 'length' },
];

// The texts of `answers` ([{ question, text }]) in the order of kAnswers,
// null for a question not answered.
//   [{ question: 2, text: "5" }] -> [null, "5", null, null, null, null]
export function inQuestionOrder(answers) {
  const given = new Map(answers.map(({ question, text }) => [question, text]));
  return kAnswers.map(({ question }) => given.get(question) ?? null);
}

// P's two lines as the program prints them, from its standard output so
// far; null until both are there.
//   "...\r\nX = 1042.218m\r\nY = 1972.748m\r\n" -> { x: "X = 1042.218m", y: "Y = 1972.748m" }
export function pointLines(output) {
  const found = /\r\n(X = [^\r\n]*)\r\n(Y = [^\r\n]*)\r\n/.exec(output);
  return found ? { x: found[1], y: found[2] } : null;
}

// The number of a line of P, without its label and unit, as a spreadsheet
// takes it: "X =  36.000m" -> "36.000".
export const coordinateOf = (line) => line.slice(line.indexOf('=') + 1, -1).trim();

// X and Y for the clipboard: one row of two cells.
export const copiedPoint = ({ x, y }) => `${coordinateOf(x)}\t${coordinateOf(y)}`;

// The program reads one number a line: the token that starts at the line's
// first byte above a blank (the bytes 0 to 32) and ends before the next
// blank; the rest of the line it reads past. Where the token ends is the
// dialogue's rule; whether the token is a number is the program's to say.
//   "  60 5" -> { token: "60", rest: "5" }     "12,5" -> { token: "12,5", rest: "" }
export function reading(line) {
  const [, token, rest] = /^[\0- ]*([^\0- ]*)(.*)$/s.exec(line);
  return { token, rest: rest.replace(/^[\0- ]+|[\0- ]+$/g, '') };
}

// The line with its sign changed, as the ± key and the other point have it:
// "50.25" -> "-50.25", "-50.25" -> "50.25", "+3" -> "-3".
export function negated(line) {
  const text = line.replace(/^[\0- ]+/, '');
  if (text.startsWith('-')) return text.slice(1);
  return `-${text.startsWith('+') ? text.slice(1) : text}`;
}

const kLengthAPAt = kAnswers.findIndex(({ point }) => point === 'A–P');

// The question of the length A–P, whose sign chooses the side of P.
export const kLengthAP = kAnswers[kLengthAPAt].question;

// The side of AB on which the program puts P, seen from A towards B on a
// map with X up, from the six answers as the program read them (in the
// order of kAnswers, null for one not given): left for a length A–P as
// typed, right for one negated, the program's own rule for the mirror
// point P′. What the book keeps and exports of a result.
//   A–P "50.25" -> "left";  A–P "-50.25" -> "right"
export const sideOfP = (answers) => ((answers[kLengthAPAt] ?? '').trim().startsWith('-') ? 'right' : 'left');
