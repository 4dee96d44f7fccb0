// The status under the result, where the user is looking: what Copy and
// Share say, whether the result was kept and under which name, and how the
// run ended. A keep that the book finishes after the end of the run joins
// the words of the end.
import { describeEnd, describeKept } from './words.js';

export class StatusLine {
  #element;
  #kept = '';
  // The run's exit code once it has ended, else null.
  #endedWith = null;

  constructor(element) {
    this.#element = element;
  }

  say(words) {
    this.#element.textContent = words;
  }

  // A new run, of the same intersection or of a new one (`fresh`).
  started(fresh) {
    if (fresh) this.#kept = '';
    this.#endedWith = null;
    this.say('');
  }

  // What the book kept (its keep's answer); undefined when it kept nothing.
  kept(kept) {
    if (kept === undefined) return;
    this.#kept = describeKept(kept);
    this.say(this.#endedWith === null ? this.#kept : describeEnd(this.#endedWith, this.#kept));
  }

  ended(exitCode) {
    this.#endedWith = exitCode;
    this.say(describeEnd(exitCode, this.#kept));
  }
}
