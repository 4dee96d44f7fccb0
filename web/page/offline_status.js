// Whether the page is ready for use without a network, in words beside its
// title. The offline worker (sw.js) keeps the site; on each visit the page
// asks it whether its copy is whole, and the worker first fetches again
// whatever the browser has cleared. A first visit is not ready until the
// worker has kept every file, and one that failed tries again when asked.
const kWords = {
  preparing: 'Getting ready for use without a network…',
  ready: 'Ready for use without a network.',
  notReady: 'Not yet ready for use without a network: open the page again while online.',
  unable: 'This browser does not keep the page for use without a network.',
};

// Resolves to whether the copy that `worker` keeps is whole.
function askWhole(worker) {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = (event) => resolve(event.data === true);
    worker.postMessage('whole?', [channel.port2]);
  });
}

// The worker of `registration` once it is active; null when its install
// fails.
function activeWorker(registration) {
  const worker = registration.installing ?? registration.waiting;
  if (registration.active || !worker) return Promise.resolve(registration.active);
  return new Promise((resolve) => {
    worker.addEventListener('statechange', () => {
      if (worker.state === 'activated') resolve(worker);
      if (worker.state === 'redundant') resolve(null);
    });
  });
}

export class OfflineStatus {
  #show;
  #asked = 0;

  // `show(words)` puts the words on the page.
  constructor(show) {
    this.#show = show;
  }

  // Checks now, and again when the network comes back or a new build of
  // the site takes over the page.
  watch() {
    if ('serviceWorker' in navigator) {
      addEventListener('online', () => this.check());
      navigator.serviceWorker.addEventListener('controllerchange', () => this.check());
    }
    return this.check();
  }

  // Registers the worker (anew, after an install that failed) and shows
  // whether its copy is whole; of overlapping checks, the last one's words
  // stand.
  async check() {
    const asked = ++this.#asked;
    const show = (words) => asked === this.#asked && this.#show(words);
    if (!('serviceWorker' in navigator)) return show(kWords.unable);
    if (navigator.serviceWorker.controller === null) show(kWords.preparing);
    try {
      const worker = await activeWorker(await navigator.serviceWorker.register('sw.js'));
      show(worker !== null && (await askWhole(worker)) ? kWords.ready : kWords.notReady);
    } catch (error) {
      // A browser that refuses the page a worker (its settings, a private
      // window) says so with a SecurityError; otherwise the network failed.
      show(error.name === 'SecurityError' ? kWords.unable : kWords.notReady);
    }
  }
}
