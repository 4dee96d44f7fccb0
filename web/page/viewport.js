// Keeps what the user needs next in view: the question and the input, and
// above them the panel with P once there is one. On a phone the on-screen
// keyboard takes half the screen and the browser moves the page as it
// likes; after each question the input is brought to the bottom of what can
// be seen, the panel right above it. A move is told to the tap guard, since
// a tap that follows at once was aimed at what was there before.
import { notePageMoved } from './tap_guard.js';

const position = () => `${window.scrollY} ${window.visualViewport?.pageTop ?? 0}`;

export function keepInView() {
  const before = position();
  document.getElementById('entry').scrollIntoView({ block: 'end', behavior: 'instant' });
  if (position() !== before) notePageMoved();
}
