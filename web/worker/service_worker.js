// Keeps the page and the module for use without a network. The build puts
// the site's files and their SHA-256 in kBuild (stamp_service_worker.mjs): the
// cache is named by their content, so that a rebuilt site replaces what a
// phone keeps even within one version, and a file is kept only when it is
// the one the build made, so that a site caught half updated is never kept
// as a mixture of two builds.
const kBuild = { cache: 'intersect', files: {} };

// The page is also asked for by its folder's address.
const kFolder = './';

function hex(buffer) {
  return [...new Uint8Array(buffer)].map((byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The file from the network, revalidated rather than taken from the HTTP
// cache as it is, and checked against what the build made.
async function fetchChecked(name, sha256) {
  const response = await fetch(name, { cache: 'no-cache' });
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (digest !== sha256) throw new Error(`${name} is not the file of this build`);
  return response;
}

// All or nothing: a file that fails leaves the worker uninstalled, and the
// last one goes on serving until the next attempt.
async function keepFiles() {
  const files = Object.entries(kBuild.files);
  const responses = await Promise.all(files.map(([name, sha256]) => fetchChecked(name, sha256)));
  const cache = await caches.open(kBuild.cache);
  await Promise.all(files.map(([name], i) => cache.put(name, responses[i].clone())));
  await cache.put(kFolder, responses[files.findIndex(([name]) => name === 'index.html')]);
}

// Only this build answers from now on, to the pages it takes over too, so
// the caches of the builds before it serve nothing and go.
async function dropOlderBuilds() {
  const others = (await caches.keys()).filter((name) => name !== kBuild.cache);
  await Promise.all(others.map((name) => caches.delete(name)));
  await self.clients.claim();
}

// An address with a query string (?source=pwa) is the same file.
async function answer(request) {
  const kept = await caches.match(request, { cacheName: kBuild.cache, ignoreSearch: true });
  return kept ?? fetch(request);
}

self.addEventListener('install', (event) => {
  // Where the browser routes requests itself (Chromium's static routing),
  // the cache answers without the worker starting, which saves a load a
  // round through it. Only addresses without a query string go that way,
  // since the router matches them exactly; the rest come to answer().
  event
    .addRoutes?.({
      condition: { urlPattern: new URLPattern({ search: '' }) },
      source: { cacheName: kBuild.cache },
    })
    .catch(() => {});
  event.waitUntil(keepFiles());
  self.skipWaiting();
});

self.addEventListener('activate', (event) => event.waitUntil(dropOlderBuilds()));

self.addEventListener('fetch', (event) => event.respondWith(answer(event.request)));
