// A row pasted from a spreadsheet: its cells, separated by tabs or
// semicolons, or six numbers separated by blanks (a whole intersection),
// are entered as answers one after the other, as the lines of a pasted
// column are. A line with a single blank in it stays one line: "60 5" may
// be a typing slip, and "5 432 109.123" a number with its thousands
// apart, which the hint asks about before it is sent.
import { kAnswers } from '../dialogue.js';

const kCells = /[\t;]/;
const kBlanks = /[\0- ]+/;

// "1000\t2000" -> ["1000", "2000"];  "1 2 3 4 5 6" -> six cells;  "60 5" -> ["60 5"]
export function cellsOf(line) {
  if (kCells.test(line)) return line.split(kCells).filter((cell) => cell.trim() !== '');
  const words = line.trim().split(kBlanks);
  return words.length === kAnswers.length ? words : [line];
}

// Whether a pasted line is a row of cells rather than one answer.
export const isRow = (line) => cellsOf(line).length > 1;
