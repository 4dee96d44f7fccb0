// The one import of intersect.wasm beyond WASI: the place a fault names.
// WebAssembly keeps no return addresses the module could read, so the host
// takes them from its engine's stack trace, where each frame of the module
// shows the code offset of its call, "wasm-function[17]:0x2b4e" in V8 and
// SpiderMonkey alike. The first frame of the module is the function that
// asks; the place is the call in the frame below it, its caller. An engine
// that shows no offsets (JavaScriptCore) gives 0.
const kModuleFrame = /wasm-function\[\d+\]:0x([0-9a-f]+)/;

export function callerOffset() {
  const saved = Error.stackTraceLimit;
  Error.stackTraceLimit = 8;
  const stack = new Error().stack ?? '';
  Error.stackTraceLimit = saved;
  const offsets = stack
    .split('\n')
    .map((line) => kModuleFrame.exec(line))
    .filter((match) => match !== null);
  return offsets.length >= 2 ? parseInt(offsets[1][1], 16) : 0;
}
