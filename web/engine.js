// What runs the module, in a file of its own beside the page's document:
// WASI (the bulk of it a library), Asyncify and a run of the program. The
// page's first script does without it, so that the page takes typing the
// sooner; it is fetched with the module, after.
export { runProgram } from './program.js';
export { takesAsNumber } from './number_check.js';
