// One action per tap. A finger's double tap, or a mouse's double click, is
// two clicks at one place, and the first may move the page: Enter brings the
// input to the bottom of the screen (keepInView), a correction focuses the
// input, which the browser scrolls into view. The second click then lands
// on whatever was moved there (an answer in the panel, End of input) and
// would start it, and the numbers typed next would go to that. So a click on
// a control that follows a tap within a double tap's time, at the same place
// or after the page moved itself, starts nothing and leaves the focus where
// it is. A key pressed in between starts a new intent; a click made by a
// key (detail 0) is never a tap.
const kDoubleTap = { ms: 500, px: 40 };
const kControls = 'button, summary, a[href]';

// The last tap: { time, x, y }, on the clock of performance.now().
let lastTap = null;
let movedAt = -Infinity;
let secondTap = false;

// Tells the guard that the page has just moved itself under the user's
// finger.
export function notePageMoved() {
  movedAt = performance.now();
}

function isSecondTap(event) {
  if (lastTap === null || event.timeStamp - lastTap.time > kDoubleTap.ms) return false;
  const near = Math.hypot(event.clientX - lastTap.x, event.clientY - lastTap.y) <= kDoubleTap.px;
  return near || movedAt > lastTap.time;
}

function onPointerDown(event) {
  secondTap = isSecondTap(event);
  lastTap = { time: event.timeStamp, x: event.clientX, y: event.clientY };
}

// The press, whose default moves the focus out of the input, and the click
// that would act.
function swallow(event) {
  if (!secondTap || event.detail === 0 || !event.target.closest?.(kControls)) return;
  event.preventDefault();
  event.stopImmediatePropagation();
}

function forgetTaps() {
  lastTap = null;
  secondTap = false;
}

// Guards every click of the document, ahead of the page's own listeners.
export function guardTaps() {
  addEventListener('pointerdown', onPointerDown, true);
  addEventListener('mousedown', swallow, true);
  addEventListener('click', swallow, true);
  addEventListener('keydown', forgetTaps, true);
}
