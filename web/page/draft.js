// The intersection in progress of this tab, kept in the book's database on
// every change, so that it survives a reload, the browser dropping the tab
// and an update of the page: the lines entered, the state of its P, the
// question being corrected and what the input holds. The tab is known by
// an id in its session storage, which a reload and the browser's restore
// of a dropped or closed tab keep.
import { randomId } from './store/random_id.js';

const kTabKey = 'intersect.tab';

function tabId() {
  try {
    let id = sessionStorage.getItem(kTabKey);
    if (id === null) {
      id = randomId();
      sessionStorage.setItem(kTabKey, id);
    }
    return id;
  } catch {
    // Without session storage a draft lasts as long as the page.
    return randomId();
  }
}

export class Draft {
  #store;
  #tab = null;

  constructor(store) {
    this.#store = store;
  }

  get #id() {
    this.#tab ??= tabId();
    return this.#tab;
  }

  // { lines, point, pendingB, correcting, typed }, or null.
  load() {
    return this.#store.draft(this.#id);
  }

  save(content) {
    return this.#store.saveDraft({ ...content, tab: this.#id, time: new Date().toISOString() });
  }
}
