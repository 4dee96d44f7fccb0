// How the page says, in plain words, how a run ended or why it could not
// run. The exit code stands beside the words, for those who know it.
const kLoadFailures = {
  offline:
    'The calculator could not be loaded: there is no network connection. Connect once and try again; after that it works offline.',
  missing: 'The calculator could not be loaded: this site does not have its program file, intersect.wasm.',
  damaged:
    'The calculator could not be loaded: its program file, intersect.wasm, is damaged. Try again; if this goes on, the site needs a fresh copy.',
  incomplete:
    "The calculator could not be loaded: this site's copy of it is incomplete (engine.js). Try again; if this goes on, the site needs a fresh copy.",
  unable: 'This browser cannot run the calculator: it has no WebAssembly.',
};

// "Finished (exit code 0)." / "Stopped with an error (exit code 1)."
export function describeEnd(exitCode) {
  const words = exitCode === 0 ? 'Finished' : 'Stopped with an error';
  return `${words} (exit code ${exitCode}).`;
}

// A module that could not be loaded (a LoadError, by its kind), or one that
// broke down in the middle of a run.
export function describeFailure(error) {
  return (
    kLoadFailures[error.kind] ??
    `The calculator stopped unexpectedly (${error.message}). Start a new intersection.`
  );
}
