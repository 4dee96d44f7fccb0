// The two figures the page draws: an intersection with its P and the
// other point, and, where there is no P, the two circles that show why.
import { circles, mirrored, sideOf } from './geometry.js';
import {
  circle,
  controlPoint,
  dot,
  frameFor,
  label,
  line,
  northArrow,
  scaleBar,
  svgElement,
} from './drawing.js';
import { metres } from './words.js';

const kA = { x: 0, y: 0 };
// Closer than this on the drawing, the two points are told apart in words.
const kApart = 12;
const away = (from, to) => ({ u: to.u - from.u, v: to.v - from.v });
// A direction square to AB in the drawing, for a label on the line.
const across = (pa, pb) => ({ u: pa.v - pb.v, v: pb.u - pa.u });

// "A", or "A K1" for a point of the field book.
const named = (letter, name) => (name ? `${letter} ${name}` : letter);

function points(pa, pb, same, names) {
  if (same) return [controlPoint(pa), label('A = B', pa, { u: 0, v: -1 })];
  return [
    controlPoint(pa),
    controlPoint(pb),
    label(named('A', names.A), pa, away(pb, pa)),
    label(named('B', names.B), pb, away(pa, pb)),
  ];
}

// The other point, hollow, unless it is P itself; and where the two are
// too close to tell apart on the drawing, their distance in words.
function otherPoint(where, ps, po, name) {
  if (where.side === 'on') return [];
  const drawn = [dot(po, 'other'), label(name, po, away(ps, po), 'other')];
  if (Math.hypot(ps.u - po.u, ps.v - po.v) >= kApart) return drawn;
  return [...drawn, svgElement('text', { x: 8, y: 16 }, `P–P′ ${metres(2 * where.height)} m`)];
}

// Draws the intersection of `input` ({ a, b, ap, bp } as numbers, `p` the
// program's P, `mirror` true when it is the other point of the lengths as
// typed, `names` of A and B in the field book, or null) into `svg`;
// returns where P lies ({ side, height }, sideOf).
export function drawIntersection(svg, { a, b, ap, bp, p, mirror, names }) {
  const geometry = circles({ a, b, ap, bp });
  const shown = { x: p.x - a.x, y: p.y - a.y };
  const other = mirrored(geometry, shown);
  const where = sideOf(geometry, shown);
  const frame = frameFor([kA, { x: geometry.dx, y: geometry.dy }, shown, other]);
  const [pa, pb, ps, po] = [kA, { x: geometry.dx, y: geometry.dy }, shown, other].map(frame.at);
  const [shownName, otherName] = mirror ? ['P′', 'P'] : ['P', 'P′'];
  const outward = where.side === 'on' ? across(pa, pb) : away(po, ps);
  svg.replaceChildren(
    circle(pa, geometry.r * frame.scale, 'length'),
    circle(pb, geometry.s * frame.scale, 'length'),
    line(pa, pb, 'base'),
    line(pa, ps, 'leg'),
    line(pb, ps, 'leg'),
    ...otherPoint(where, ps, po, otherName),
    ...points(pa, pb, false, names),
    dot(ps, 'point'),
    label(shownName, ps, outward, 'point'),
    northArrow(),
    scaleBar(frame.scale),
  );
  return where;
}

// Draws A, B (named as in drawIntersection) and the circles of the two
// lengths where they give no P; false where there is nothing to draw (a
// value beyond the doubles).
export function drawCircles(svg, { a, b, ap, bp }, names) {
  const geometry = circles({ a, b, ap, bp });
  if (geometry.meeting === 'beyond') return false;
  const pb = { x: geometry.dx, y: geometry.dy };
  const { r, s } = geometry;
  const reach = (c, radius) => [
    { x: c.x - radius, y: c.y - radius },
    { x: c.x + radius, y: c.y + radius },
  ];
  const frame = frameFor([kA, pb, ...reach(kA, r), ...reach(pb, s)]);
  const [atA, atB] = [kA, pb].map(frame.at);
  svg.replaceChildren(
    circle(atA, r * frame.scale, 'length'),
    circle(atB, s * frame.scale, 'length'),
    line(atA, atB, 'base'),
    ...points(atA, atB, geometry.meeting === 'same points', names),
    northArrow(),
    scaleBar(frame.scale),
  );
  return true;
}
