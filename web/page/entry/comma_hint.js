// A decimal comma, where the program reads a decimal point: a phone's
// keypad often offers only the comma. The page's one notion of the comma
// is here; the hint that offers a line with points is line_hint.js.
const kComma = ',';

export const hasComma = (line) => line.includes(kComma);

// "1000,25" -> "1000.25"
export const withPoints = (line) => line.replaceAll(kComma, '.');
