// The page's bundles beside its document (engine.js, explain.js, kept.js,
// book.js), fetched by their addresses on the site. Some engines keep a
// failed import of an address for the document's life (its module map
// holds the failure), and an HTTP cache may hold a copy cut short, so each
// attempt after a failure asks at an address of its own; a worker that
// keeps the site answers it from its checked copy all the same, since it
// takes an address with a query for the file.
//   bundleAddress('engine.js')  -> ".../engine.js"             the first time
//   bundleAddress('engine.js')  -> ".../engine.js?attempt=1"   the next
const attempts = new Map();

export function bundleAddress(name) {
  const attempt = attempts.get(name) ?? 0;
  attempts.set(name, attempt + 1);
  const address = new URL(name, document.baseURI);
  if (attempt > 0) address.searchParams.set('attempt', attempt);
  return address.href;
}

// Resolves to the bundle's exports; each call after a failed one asks anew.
export const importBundle = (name) => import(bundleAddress(name));

// A function that resolves to what `open(exports, ...args)` makes of the
// bundle `name`, fetched and opened once while that succeeds; a failure is
// tried again at the next call.
export function openedOnce(name, open) {
  let opened = null;
  return (...args) => {
    opened ??= importBundle(name)
      .then((exports) => open(exports, ...args))
      .catch((error) => {
        opened = null;
        throw error;
      });
    return opened;
  };
}
