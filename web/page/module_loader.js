// Fetches and compiles intersect.wasm, once per load of the page, and the
// engine that runs it (engine.js, a bundle of its own). What can go wrong
// is told apart here, so that the page can say it in words:
//   offline     no network, and the module not kept yet
//   missing     the site answered, but not with the module
//   damaged     the bytes are no WebAssembly module
//   incomplete  the module came, but the code that runs it did not
//   unable      this browser runs no WebAssembly
export class LoadError extends Error {
  constructor(kind, detail) {
    super(`${kind}: ${detail}`);
    this.kind = kind;
  }
}

async function fetchModule(url) {
  try {
    return await fetch(url);
  } catch (error) {
    throw new LoadError('offline', error.message);
  }
}

// Streaming compiles as the bytes arrive, but only from a response served
// as application/wasm; from any other host the bytes are compiled whole.
// A body that breaks off is a network's failure; any other failure here is
// the bytes' (Firefox reports a module cut short as "out of memory").
async function compile(response) {
  try {
    if (response.headers.get('Content-Type')?.startsWith('application/wasm')) {
      return await WebAssembly.compileStreaming(response);
    }
    return await WebAssembly.compile(await response.arrayBuffer());
  } catch (error) {
    const kind = error instanceof TypeError ? 'offline' : 'damaged';
    throw new LoadError(kind, error.message);
  }
}

async function loadModule(url) {
  if (typeof WebAssembly !== 'object') throw new LoadError('unable', 'no WebAssembly');
  const response = await fetchModule(url);
  if (!response.ok) throw new LoadError('missing', `${url}: HTTP ${response.status}`);
  return compile(response);
}

// The engine with the module at `url`, ready to run it: the module and
// what runs it (engine.js), fetched side by side. run(input, hooks) runs
// the program once, in an instance of its own.
// A failed import tells nothing of why; the module's own fetch does, so
// its failure is the one told, and the engine's alone means that the
// site, which gave the module, lacks a working engine.js.
export async function loadEngine(url) {
  const [engine, module] = await Promise.allSettled([import('./engine.js'), loadModule(url)]);
  if (module.status === 'rejected') throw module.reason;
  if (engine.status === 'rejected') throw new LoadError('incomplete', engine.reason.message);
  return { run: (input, hooks) => engine.value.runProgram(module.value, input, hooks) };
}
