// Keeps the page and the module for use without a network. The build puts
// the site's files and their SHA-256 in kBuild (stamp_service_worker.mjs): the
// cache is named by their content, so that a rebuilt site replaces what a
// phone keeps even within one version, and a file is kept only when it is
// the one the build made, so that a site caught half updated is never kept
// as a mixture of two builds.
const kBuild = { cache: 'intersect', files: {} };

// The page is also asked for by its folder's address, and by both with an
// empty query ("/?"), which a cache tells apart from the address without
// one; Chromium's static routing looks such addresses up exactly.
const kPageAddresses = ['./', './?', 'index.html?'];

function hex(buffer) {
  return [...new Uint8Array(buffer)].map((byte) => byte.toString(16).padStart(2, '0')).join('');
}

const digestOf = async (response) =>
  hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));

// The file from the network, revalidated rather than taken from the HTTP
// cache as it is, and checked against what the build made.
async function fetchChecked(name) {
  const response = await fetch(name, { cache: 'no-cache' });
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  if ((await digestOf(response)) !== kBuild.files[name])
    throw new Error(`${name} is not the file of this build`);
  return response;
}

// Every address the cache answers, with the file of the build it holds:
// [[address, name]].
function keptAddresses() {
  const files = Object.keys(kBuild.files).map((name) => [name, name]);
  return [...files, ...kPageAddresses.map((address) => [address, 'index.html'])];
}

// The files for `addresses` ([[address, name]]) from the network, checked,
// by name.
async function fetchAll(addresses) {
  const names = [...new Set(addresses.map(([, name]) => name))];
  const responses = await Promise.all(names.map(fetchChecked));
  return new Map(names.map((name, i) => [name, responses[i]]));
}

// The cache is opened only once every file has come, so that a failure
// leaves no cache behind, and what is kept is always checked whole.
async function keep(addresses, byName) {
  const cache = await caches.open(kBuild.cache);
  await Promise.all(addresses.map(([address, name]) => cache.put(address, byName.get(name).clone())));
}

// The addresses whose copy is gone from the cache or is not the build's.
// Only looks: opening a cache that is gone would make it anew.
async function lost() {
  const addresses = keptAddresses();
  if (!(await caches.has(kBuild.cache))) return addresses;
  const cache = await caches.open(kBuild.cache);
  const whole = await Promise.all(
    addresses.map(async ([address, name]) => {
      const kept = await cache.match(address);
      return kept !== undefined && (await digestOf(kept)) === kBuild.files[name];
    }),
  );
  return addresses.filter((_, i) => !whole[i]);
}

// The caches of this site's other builds. The origin's caches are shared
// with whatever else a host serves there, which is none of this worker's.
const otherBuilds = async () =>
  (await caches.keys()).filter((name) => name.startsWith('intersect-') && name !== kBuild.cache);

// Another build's cache: a newer worker keeps its own files, or is about to,
// and drops this one's.
const superseded = async () => (await otherBuilds()).length > 0;

// Whether the cache holds this build whole, once what it lost has been
// fetched again. Browsers clear a site's caches under storage pressure, or
// after days without a visit, and leave its worker in place; the page asks
// on each visit, so that one visit online makes the copy whole again. A
// build that a newer one has superseded writes nothing, which would bring
// back a cache that its successor has dropped.
async function heal() {
  const missing = await lost();
  if (missing.length === 0) return true;
  const byName = await fetchAll(missing);
  if (await superseded()) return false;
  await keep(missing, byName);
  return true;
}

// Only this build answers from now on, to the pages it takes over too, so
// the caches of the builds before it serve nothing and go.
async function dropOlderBuilds() {
  await Promise.all((await otherBuilds()).map((name) => caches.delete(name)));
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
  // round through it. Only addresses without a query string go that way
  // (the router's empty search matches an empty query too, which is why the
  // cache holds the page at those addresses), since the router looks them
  // up exactly; the rest come to answer().
  event
    .addRoutes?.({
      condition: { urlPattern: new URLPattern({ search: '' }) },
      source: { cacheName: kBuild.cache },
    })
    .catch(() => {});
  // All or nothing: a file that fails leaves the worker uninstalled, and the
  // last one goes on serving until the next attempt.
  const addresses = keptAddresses();
  event.waitUntil(fetchAll(addresses).then((byName) => keep(addresses, byName)));
  self.skipWaiting();
});

self.addEventListener('activate', (event) => event.waitUntil(dropOlderBuilds()));

self.addEventListener('fetch', (event) => event.respondWith(answer(event.request)));

// The page asks whether it is ready for use without a network; the answer,
// true or false, goes back on the port it sends.
self.addEventListener('message', (event) => {
  const [port] = event.ports;
  const reply = (whole) => port?.postMessage(whole);
  event.waitUntil(heal().then(reply, () => reply(false)));
});
