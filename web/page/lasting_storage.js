// Asks the browser to keep what the page stores (the kept results, and the
// worker's copy of the site) for good, rather than clear it when the device
// runs short of space, and says plainly when it will not. Chromium decides at
// once, Firefox asks the user (the words wait for the answer), and a browser
// without the question keeps the storage only while it has room.
const kWords = {
  refused:
    'The browser did not agree to keep these for good: when the device runs short of space, it may clear them and the copy of the page kept for use without a network.',
  unasked:
    'This browser may clear these, and the copy of the page kept for use without a network, when the device runs short of space.',
};

async function answer() {
  const storage = navigator.storage;
  if (typeof storage?.persist !== 'function') return kWords.unasked;
  try {
    return (await storage.persisted?.()) || (await storage.persist()) ? '' : kWords.refused;
  } catch {
    return kWords.refused;
  }
}

// `show(words)` gets the words, or '' when the storage is kept for good;
// the moment is marked "intersect-lasting".
export async function askForLastingStorage(show) {
  show(await answer());
  performance.mark('intersect-lasting');
}
