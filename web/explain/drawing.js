// The sketch of an intersection, true to scale, as a surveyor's map has it:
// X up, Y to the right, a north (X) arrow and a scale bar. A and B are
// triangles, as control points are marked; P a filled dot, the other point
// a hollow one in a quieter line; the two lengths circles about A and B.
// The drawing has a fixed frame of its own units, so that its lines and
// letters keep their size whatever the scale of the ground.
const kNs = 'http://www.w3.org/2000/svg';
// The ground is drawn inside the margins; the scale bar has the strip at
// the bottom to itself and the north arrow the one on the right.
export const kFrame = { width: 320, height: 220, top: 24, right: 40, bottom: 44, left: 24 };
const kLabel = 15;

export function svgElement(name, attributes, text) {
  const element = document.createElementNS(kNs, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
  if (text !== undefined) element.textContent = text;
  return element;
}

// The box of map points (relative to A, x up and y right), made no
// thinner than a third of its length, so that a point close to AB still
// stands apart from it.
function boxOf(points) {
  const xs = points.map((p) => p.x);
  const ys = points.map((p) => p.y);
  const box = { x0: Math.min(...xs), x1: Math.max(...xs), y0: Math.min(...ys), y1: Math.max(...ys) };
  const size = Math.max(box.x1 - box.x0, box.y1 - box.y0) || 1;
  for (const [lo, hi] of [
    ['x0', 'x1'],
    ['y0', 'y1'],
  ]) {
    const grow = Math.max(0, size / 3 - (box[hi] - box[lo])) / 2;
    box[lo] -= grow;
    box[hi] += grow;
  }
  return box;
}

// From map coordinates relative to A to the drawing's: scale (drawing units
// per ground unit) and at(p) -> { u, v }, u to the right and v down.
export function frameFor(points) {
  const { width, height, top, right, bottom, left } = kFrame;
  const [inWidth, inHeight] = [width - left - right, height - top - bottom];
  const box = boxOf(points);
  const scale = Math.min(inWidth / (box.y1 - box.y0), inHeight / (box.x1 - box.x0));
  const u0 = left + (inWidth - scale * (box.y1 - box.y0)) / 2 - scale * box.y0;
  const v0 = top + (inHeight - scale * (box.x1 - box.x0)) / 2 + scale * box.x1;
  return { scale, at: (p) => ({ u: u0 + scale * p.y, v: v0 - scale * p.x }) };
}

// A length of 1, 2 or 5 times a power of ten near a quarter of the width,
// with its label in the program's unit: 0.05 -> "0.05 m".
export function niceLength(scale) {
  const target = (kFrame.width - kFrame.left - kFrame.right) / 4 / scale;
  const power = 10 ** Math.floor(Math.log10(target));
  const step = [5, 2, 1].find((m) => m * power <= target) * power;
  const decimals = Math.max(0, -Math.floor(Math.log10(step)));
  return { length: step, label: `${step.toFixed(decimals)} m` };
}

export function scaleBar(scale) {
  const { length, label: text } = niceLength(scale);
  const [u0, v] = [8, kFrame.height - 8];
  const u1 = u0 + length * scale;
  const group = svgElement('g', { class: 'scale' });
  group.append(
    svgElement('path', { d: `M${u0} ${v - 5}V${v}H${u1}V${v - 5}` }),
    svgElement('text', { x: u0, y: v - 9 }, text),
  );
  return group;
}

export function northArrow() {
  const [u, top] = [kFrame.width - 14, 8];
  const group = svgElement('g', { class: 'north' });
  group.append(
    svgElement('path', { d: `M${u} ${top + 40}V${top + 8}` }),
    svgElement('path', { class: 'head', d: `M${u} ${top}l-5 11h10z` }),
    svgElement('text', { x: u - 12, y: top + 14, 'text-anchor': 'end' }, 'X'),
  );
  return group;
}

// A label `kLabel` units from `at` towards `toward` (a direction in the
// drawing), kept inside the frame.
export function label(text, at, toward, className = '') {
  const length = Math.hypot(toward.u, toward.v) || 1;
  const clamp = (value, size) => Math.min(size - 10, Math.max(10, value));
  const u = clamp(at.u + (kLabel * toward.u) / length, kFrame.width);
  const v = clamp(at.v + (kLabel * toward.v) / length, kFrame.height);
  return svgElement('text', { x: u, y: v + 5, 'text-anchor': 'middle', class: className }, text);
}

export function controlPoint(at) {
  return svgElement('path', { class: 'control', d: `M${at.u} ${at.v - 7}l6 10.5h-12z` });
}

export function dot(at, className) {
  return svgElement('circle', { class: className, cx: at.u, cy: at.v, r: 5 });
}

export function circle(at, radius, className) {
  return svgElement('circle', { class: className, cx: at.u, cy: at.v, r: radius });
}

export function line(from, to, className) {
  return svgElement('line', { class: className, x1: from.u, y1: from.v, x2: to.u, y2: to.v });
}
