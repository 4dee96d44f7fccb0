// Fetches and compiles intersect.wasm, once per load of the page while it
// succeeds, and the engine that runs it (engine.js, a bundle of its own).
// What can go wrong is told apart here, for each of the two files, so that
// the page can say in words what failed:
//   offline  no network, and the file not kept yet
//   cut      the connection broke off before the whole file had come
//   missing  the site has no such file (HTTP 404 or 410)
//   server   the site failed to send it (any other HTTP error)
//   damaged  the file came whole, but is not what it should be
//   unable   this browser runs no WebAssembly
import { bundleAddress } from './bundles.js';

export class LoadError extends Error {
  constructor(kind, file, detail, status = 0) {
    super(`${kind}: ${file}: ${detail}`);
    Object.assign(this, { kind, file, status });
  }
}

const kEngine = 'engine.js';

const httpFailure = (file, status) =>
  new LoadError(status === 404 || status === 410 ? 'missing' : 'server', file, `HTTP ${status}`, status);

async function fetchFile(url, cache) {
  try {
    return await fetch(url, { cache });
  } catch (error) {
    throw new LoadError('offline', url, error.message);
  }
}

// Streaming compiles as the bytes arrive, but only from a response served
// as application/wasm; from any other host the bytes are compiled whole.
// A body that breaks off rejects with a TypeError (Firefox's streaming
// compile with an AbortError); any other failure here is the bytes'
// (Firefox reports a module cut short as "out of memory").
async function compile(url, response) {
  try {
    if (response.headers.get('Content-Type')?.startsWith('application/wasm')) {
      return await WebAssembly.compileStreaming(response);
    }
    return await WebAssembly.compile(await response.arrayBuffer());
  } catch (error) {
    const broken = error instanceof TypeError || error.name === 'AbortError';
    throw new LoadError(broken ? 'cut' : 'damaged', url, error.message);
  }
}

async function loadModule(url, cache) {
  if (typeof WebAssembly !== 'object') throw new LoadError('unable', url, 'no WebAssembly');
  const response = await fetchFile(url, cache);
  if (!response.ok) throw httpFailure(url, response.status);
  return compile(url, response);
}

// A failed import tells nothing of why, so the engine's address is fetched
// once more to learn it; a file that comes whole and still does not import
// is damaged.
async function engineFailure(url, reason) {
  const response = await fetchFile(url, 'no-store').catch(() => null);
  if (response === null) return new LoadError('offline', kEngine, reason.message);
  if (!response.ok) return httpFailure(kEngine, response.status);
  try {
    await response.arrayBuffer();
  } catch {
    return new LoadError('cut', kEngine, reason.message);
  }
  return new LoadError('damaged', kEngine, reason.message);
}

// The engine's exports, imported once: after a failure of the module
// alone, another attempt takes the engine that came, so that the page
// holds one copy of its classes.
let engineExports = null;

async function importEngine() {
  if (engineExports !== null) return engineExports;
  const address = bundleAddress(kEngine);
  try {
    engineExports = await import(address);
  } catch (reason) {
    throw await engineFailure(address, reason);
  }
  return engineExports;
}

let moduleAttempts = 0;

// The engine with the module at `url`, ready to run it: the module and
// what runs it (engine.js), fetched side by side. run(input, hooks) runs
// the program once, in an instance of its own. The module's failure is the
// one told when both fail: its fetch tells why.
export async function loadEngine(url) {
  // After a failure, past the HTTP cache, which may hold a copy cut short.
  const cache = moduleAttempts++ > 0 ? 'reload' : 'default';
  const [engine, module] = await Promise.allSettled([importEngine(), loadModule(url, cache)]);
  if (module.status === 'rejected') throw module.reason;
  if (engine.status === 'rejected') throw engine.reason;
  return { run: (input, hooks) => engine.value.runProgram(module.value, input, hooks) };
}
