// Keeps what the user needs next in view: the question and the input, and
// above them the panel with P once there is one. On a phone the on-screen
// keyboard takes half the screen and the browser moves the page as it
// likes; after each question the input is brought to the bottom of what can
// be seen, the panel right above it. Where the entry is taller than the
// screen (large type), its question and the input come first, and the
// buttons below them wait. A move is told to the tap guard, since a tap
// that follows at once was aimed at what was there before.
import { notePageMoved } from './tap_guard.js';

const position = () => `${window.scrollY} ${window.visualViewport?.pageTop ?? 0}`;

export function keepInView() {
  const before = position();
  document.getElementById('entry').scrollIntoView({ block: 'end', behavior: 'instant' });
  const prompt = document.getElementById('prompt');
  if (prompt.getBoundingClientRect().top < 0) prompt.scrollIntoView({ block: 'start', behavior: 'instant' });
  if (position() !== before) notePageMoved();
}

// Brings `element` to the top of what can be seen: P's lines and their
// sketch after the sixth answer, or the words for a fault, above the input.
export function showInView(element) {
  const before = position();
  element.scrollIntoView({ block: 'start', behavior: 'instant' });
  if (position() !== before) notePageMoved();
}
