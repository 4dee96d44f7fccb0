// How the page says, in plain words, how a run ended or why it could not
// run.

// The files a load needs, as the words name them.
const kFiles = {
  'intersect.wasm': 'its program file, intersect.wasm',
  'engine.js': 'the part that runs its program, engine.js',
};

const kLoadFailures = {
  offline: () =>
    'The calculator could not be loaded: there is no network connection. Connect once and try again; after that it works offline.',
  cut: (file) =>
    `The calculator could not be loaded: the connection broke off before all of ${file}, had come. Try again.`,
  missing: (file) => `The calculator could not be loaded: this site does not have ${file}.`,
  server: (file, status) =>
    `The calculator could not be loaded: the site failed to send ${file} (HTTP ${status}). Try again in a while.`,
  damaged: (file) =>
    `The calculator could not be loaded: ${file}, is damaged. Try again; if this goes on, the site needs a fresh copy.`,
  unable: () => 'This browser cannot run the calculator: it has no WebAssembly.',
};

// How the run ended, and whether its result is kept (`kept`, describeKept):
// "Finished. Kept as P1." The exit code is the terminal's, beside
// the dialogue.
export function describeEnd(exitCode, kept) {
  const words = exitCode === 0 ? 'Finished.' : 'Stopped: the program could not compute P.';
  return `${words} ${kept}`.trim();
}

// What the field book has kept of a run: its name there ('' for a
// report), in place of what this intersection kept before or not; or null
// when the storage refused it.
//   { name: 'P1', replaced: false } -> "Kept as P1."
export function describeKept(kept) {
  if (kept === null) return 'Not kept: the storage of this device is full or not allowed.';
  // A run without P keeps its numbers and the program's report, not a point.
  if (kept.name === '') return 'Its numbers are kept in the list below.';
  return kept.replaced ? `Kept as ${kept.name}, in place of the one before.` : `Kept as ${kept.name}.`;
}

// A module that could not be loaded (a LoadError, by its kind and file), or
// one that broke down in the middle of a run.
export function describeFailure(error) {
  const words = kLoadFailures[error.kind];
  if (words) return words(kFiles[error.file] ?? error.file, error.status);
  return `The calculator stopped unexpectedly (${error.message}). Start a new intersection.`;
}
