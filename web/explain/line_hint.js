// What to say of a line that the program would misread, or refuse for a
// reason a phone's keypad makes likely, before it is sent: a decimal
// comma; a number followed by more on the same line ("60 5"), of which the
// program reads the number alone; thousands kept apart by blanks or
// apostrophes ("5 432 109.123", "1'234.5"). Whether the program reads a
// line, or a line offered in its place, as a number is asked of the
// program (`takesAsNumber`); where its reading ends is the dialogue's rule
// (`reading`), and the comma test the page's: both come in from the page.

// What may stand between groups of thousands: a blank, an apostrophe, the
// typographic one, and the spaces that some keypads put there.
const kGroupMarks = /[ '’\u00a0\u202f]+/;

// The line without its thousands separators, when it is written in groups
// of three digits: "5 432 109.123" -> "5432109.123", "1'234.5" -> "1234.5",
// "60 5" -> null. Only the groups are looked at here; whether what is
// left is a number, the program says.
export function withoutGroupMarks(line) {
  const groups = line.trim().split(kGroupMarks);
  if (groups.length < 2 || !/^[+-]?\d{1,3}$/.test(groups[0])) return null;
  const inner = groups.slice(1, -1).every((group) => /^\d{3}$/.test(group));
  return inner && /^\d{3}(\D|$)/.test(groups.at(-1)) ? groups.join('') : null;
}

async function offerIfTaken(line, takesAsNumber) {
  return line !== null && (await takesAsNumber(line)) ? line : null;
}

// A line the program refuses: with points for a comma, without the marks
// between thousands; null when there is nothing to offer.
async function refused(line, takesAsNumber, { hasComma, withPoints }) {
  if (hasComma(line))
    return { words: 'The program reads a decimal point, not a comma.', offered: withPoints(line) };
  const offered = await offerIfTaken(withoutGroupMarks(line), takesAsNumber);
  if (offered === null) return null;
  return { words: `The program does not read “${line.trim()}”: it takes no thousands separators.`, offered };
}

// A line the program reads a number from, with more after it.
async function misread(line, takesAsNumber, { reading }) {
  const { token, rest } = reading(line);
  if (rest === '') return null;
  return {
    words: `The program reads only “${token}” from this line, up to the first blank, and passes over “${rest}”.`,
    offered: await offerIfTaken(withoutGroupMarks(line), takesAsNumber),
    asTyped: `Send as typed (${token})`,
  };
}

// What to say before `line` is sent: { words, offered (a line, or null),
// asTyped (the words of sending it so) }, or null when it goes as it is.
export async function hintFor(line, takesAsNumber, known) {
  const hint = (await takesAsNumber(line))
    ? await misread(line, takesAsNumber, known)
    : await refused(line, takesAsNumber, known);
  return hint === null ? null : { asTyped: 'Send as typed', ...hint };
}
