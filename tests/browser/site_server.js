// The site as a static host serves it, on a port of its own, with beside it
// what the cases need and the site does not have:
//   /floor.html   a page with nothing but one script, the floor that any
//                 page has in the same browser;
//   /missing/     the site without its module (HTTP 404);
//   /damaged/     the site with its module cut in half;
//   /failing/     the site with a module that breaks down after one read;
//   /cut/         the site whose module's connection breaks off.
// serve() answers from `site`; rebuildAs(directory) makes another build
// the site, as a new release on the host would. break(name, how) makes
// every request for one file of the site fail, as a host or a network
// fails, until mend(); hold() keeps those failures waiting until
// release(), so that a case can type before the page learns of them.
// `requests` lists the files asked for, in order.
import { readFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Its icon is given, as the page's is, so that no browser asks for one.
const kFloorPage =
  '<!doctype html><title>floor</title><link rel="icon" href="data:,">' +
  '<script>window.floor = performance.now();</script>';

// Compressed where the browser takes it, as static hosts serve text.
function send(response, extension, body) {
  const headers = { 'Content-Type': kTypes[extension] ?? 'application/octet-stream' };
  const compress = /\bgzip\b/.test(response.req.headers['accept-encoding'] ?? '') && extension !== '.png';
  if (compress) headers['Content-Encoding'] = 'gzip';
  response.writeHead(200, headers);
  response.end(compress ? gzipSync(body) : body);
}

const kVariants = ['missing', 'damaged', 'failing', 'cut'];

// What each variant does to a request for the module; null leaves it be.
function variantModule(variant, name, modules) {
  if (name !== 'intersect.wasm') return null;
  const handlers = {
    missing: (response) => response.writeHead(404).end(),
    damaged: (response) => send(response, '.wasm', modules.real.subarray(0, modules.real.length >> 1)),
    failing: (response) => send(response, '.wasm', modules.failing),
    cut: (response) => response.socket.destroy(),
  };
  return handlers[variant] ?? null;
}

// The ways a file of the site can fail to arrive.
//   missing  HTTP 404
//   error    HTTP 500, a host that fails for a while
//   cut      the headers and half the body, then the connection broken
//   short    half the body, as a whole response: a copy cut short on its way
const kBreakages = {
  missing: (response) => response.writeHead(404).end(),
  error: (response) => response.writeHead(500).end(),
  cut(response, extension, body) {
    response.writeHead(200, { 'Content-Type': kTypes[extension], 'Content-Length': body.length });
    response.write(body.subarray(0, body.length >> 1), () => response.socket.destroy());
  },
  short: (response, extension, body) => send(response, extension, body.subarray(0, body.length >> 1)),
};

// break(), mend(), hold() and release(): the switch that a case flips.
class Breaker {
  #broken = null;
  #held = null;

  break(name, how) {
    this.#broken = { name, how };
  }

  mend() {
    this.#broken = null;
  }

  hold() {
    let release;
    const promise = new Promise((resolve) => {
      release = resolve;
    });
    this.#held = { promise, release };
  }

  release() {
    this.#held?.release();
    this.#held = null;
  }

  // What answers a request for the file `name` of the site at `root` while
  // it is broken; null while it is not.
  failure(name, root) {
    if (name !== this.#broken?.name) return null;
    const { how } = this.#broken;
    const held = this.#held?.promise;
    return async (response) => {
      await held;
      kBreakages[how](response, path.extname(name), readFileSync(path.join(root, name)));
    };
  }
}

// Answers one request of the site as `state` ({ root, modules, breaker,
// requests }) has it now.
function respond(state, request, response) {
  const parts = new URL(request.url, 'http://localhost').pathname.split('/').filter(Boolean);
  const variant = kVariants.includes(parts[0]) ? parts.shift() : '';
  const name = parts.at(-1) ?? 'index.html';
  state.requests.push(name);
  if (name === 'floor.html') return send(response, '.html', kFloorPage);
  const special =
    variant === '' ? state.breaker.failure(name, state.root) : variantModule(variant, name, state.modules);
  if (special) return special(response);
  try {
    return send(response, path.extname(name), readFileSync(path.join(state.root, path.basename(name))));
  } catch {
    return response.writeHead(404).end();
  }
}

export async function serve(site, failingModule) {
  const state = {
    root: site,
    modules: { real: readFileSync(path.join(site, 'intersect.wasm')), failing: failingModule },
    breaker: new Breaker(),
    requests: [],
  };
  const server = http.createServer((request, response) => respond(state, request, response));
  await new Promise((resolve) => {
    server.listen(0, '127.0.0.1', resolve);
  });
  const origin = `http://127.0.0.1:${server.address().port}`;
  const { breaker } = state;
  return {
    url: (address = '') => `${origin}/${address}`,
    rebuildAs(directory) {
      state.root = directory;
    },
    requests: state.requests,
    break: (name, how) => breaker.break(name, how),
    mend: () => breaker.mend(),
    hold: () => breaker.hold(),
    release: () => breaker.release(),
    async stop() {
      server.closeAllConnections();
      await new Promise((resolve) => {
        server.close(resolve);
      });
    },
  };
}
