// Whether the program takes a line as a number, asked of the program itself
// in a run of its own, with that line as its first answer and then the end
// of the input, so that the page holds no second copy of the number syntax.
// The run is short: the program either goes on to its next question,
// writing it, or refuses the line with its report.
import { InputQueue } from './input_queue.js';

const encoder = new TextEncoder();

// `engine` is the loaded engine (loadEngine).
export async function takesAsNumber(engine, line) {
  const input = new InputQueue();
  input.push(encoder.encode(`${line}\n`));
  input.end();
  let read = false;
  let taken = null;
  await engine.run(input, {
    write(descriptor) {
      if (read && taken === null) taken = descriptor === 1;
    },
    onRead() {
      read = true;
    },
  });
  return taken === true;
}
