// The engine: what runs one instance of intersect.wasm in the page, in a
// bundle of its own that the page fetches beside the module (WASI's calls,
// the bulk of it a library; Asyncify; the standard streams). The page's
// first script does without it, so that the page takes typing the sooner.
// It exports only what runs a program; everything the page knows of the
// dialogue and of what was entered stays in the page's own bundle.
export { runProgram } from './run_program.js';
