// The site as a static host serves it, on a port of its own, with beside it
// what the cases need and the site does not have:
//   /floor.html   a page with nothing but one script, the floor that any
//                 page has in the same browser;
//   /missing/     the site without its module (HTTP 404);
//   /damaged/     the site with its module cut in half;
//   /failing/     the site with a module that breaks down after one read;
//   /cut/         the site whose module's connection breaks off.
// serve() answers from `site`; rebuildAs(directory) makes another build
// the site, as a new release on the host would.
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
function variantModule(variant, modules) {
  const handlers = {
    missing: (response) => response.writeHead(404).end(),
    damaged: (response) => send(response, '.wasm', modules.real.subarray(0, modules.real.length >> 1)),
    failing: (response) => send(response, '.wasm', modules.failing),
    cut: (response) => response.socket.destroy(),
  };
  return handlers[variant] ?? null;
}

export async function serve(site, failingModule) {
  let root = site;
  const modules = { real: readFileSync(path.join(site, 'intersect.wasm')), failing: failingModule };
  const server = http.createServer((request, response) => {
    const parts = new URL(request.url, 'http://localhost').pathname.split('/').filter(Boolean);
    const variant = kVariants.includes(parts[0]) ? parts.shift() : '';
    const name = parts.at(-1) ?? 'index.html';
    if (name === 'floor.html') return send(response, '.html', kFloorPage);
    const module = name === 'intersect.wasm' ? variantModule(variant, modules) : null;
    if (module) return module(response);
    try {
      return send(response, path.extname(name), readFileSync(path.join(root, path.basename(name))));
    } catch {
      return response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => {
    server.listen(0, '127.0.0.1', resolve);
  });
  const origin = `http://127.0.0.1:${server.address().port}`;
  return {
    url: (address = '') => `${origin}/${address}`,
    rebuildAs(directory) {
      root = directory;
    },
    async stop() {
      server.closeAllConnections();
      await new Promise((resolve) => {
        server.close(resolve);
      });
    },
  };
}
