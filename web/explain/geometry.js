// The intersection in doubles, for the sketch and the words only: every
// coordinate the page shows as a result is the program's own. Everything
// is taken relative to A, so that grid coordinates of seven digits keep
// the centimetres of their differences. The axes are the surveyor's: X up
// (north) and Y to the right (east), so a point on the left of A→B, seen
// from A, has a negative cross product (B − A) × (P − A).

// How far P's printed coordinates may lie from AB and still be on it: half
// the last of the three decimals.
const kOnTheLine = 0.0005;

// The two circles about A and B: AB, their radii, and how they meet.
//   A (0, 0), B (100, 0), 60, 80 -> { ab: 100, r: 60, s: 80, meeting: 'two points' }
//   A (0, 0), B (100, 0), 30, 40 -> meeting 'apart'; 30, 200 -> 'inside'
export function circles({ a, b, ap, bp }) {
  const dx = b.x - a.x;
  const dy = b.y - a.y;
  const ab = Math.hypot(dx, dy);
  const [r, s] = [Math.abs(ap), Math.abs(bp)];
  return { dx, dy, ab, r, s, meeting: meetingOf(ab, r, s) };
}

function meetingOf(ab, r, s) {
  if (![ab, r, s].every(Number.isFinite)) return 'beyond';
  if (ab === 0) return 'same points';
  if (r === 0 || s === 0) return 'zero length';
  if (r + s < ab) return 'apart';
  if (Math.abs(r - s) > ab) return 'inside';
  return 'two points';
}

// Where `p` lies, seen from A towards B: 'left', 'right' or 'on' the line
// AB, with its distance from the line. `p` is relative to A.
export function sideOf({ dx, dy, ab }, p) {
  const height = (dx * p.y - dy * p.x) / ab;
  if (Math.abs(height) < kOnTheLine) return { side: 'on', height: 0 };
  return { side: height < 0 ? 'left' : 'right', height: Math.abs(height) };
}

// The mirror image of `p` across AB, both relative to A.
export function mirrored({ dx, dy, ab }, p) {
  const along = (p.x * dx + p.y * dy) / (ab * ab);
  return { x: 2 * along * dx - p.x, y: 2 * along * dy - p.y };
}
