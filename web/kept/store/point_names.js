// The name offered for the next point, in the user's own pattern: the last
// name given with its last run of digits counted on, its width kept, until
// a name is found that the book does not hold.
//   nextName("P7") -> "P8"        nextName("1001") -> "1002"
//   nextName("K-099") -> "K-100"  nextName("A9b") -> "A10b"
//   nextName("Base") -> "Base2"   nextName("") -> "P1"
export function nextName(last) {
  if (last === '') return 'P1';
  const found = /(\d+)(\D*)$/.exec(last);
  if (found === null) return `${last}2`;
  const [, digits, tail] = found;
  const counted = String(BigInt(digits) + 1n).padStart(digits.length, '0');
  return `${last.slice(0, found.index)}${counted}${tail}`;
}

// The first name from `last` on that `isTaken(name)` does not refuse:
// isTaken may be asynchronous (a look-up in the book's database).
export async function freeName(last, isTaken) {
  let name = nextName(last);
  while (await isTaken(name)) name = nextName(name);
  return name;
}
