// The intersection in progress of this tab, kept on every change in the
// tab's session storage, which a reload, the browser dropping the tab and
// restoring it, and an update of the page all keep: the lines entered, the
// state of its P, the question being corrected and what the input holds.
// The storage is written at once, not in a transaction that a page torn
// down a moment later might never finish, and it is the tab's own, so no
// other tab can write over it.
const kKey = 'intersect.draft';

function storage() {
  try {
    return globalThis.sessionStorage ?? null;
  } catch {
    // A browser that refuses the page its storage throws on the very access.
    return null;
  }
}

export class Draft {
  // { lines, point, pendingB, correcting, typed }, or null.
  load() {
    try {
      return JSON.parse(storage()?.getItem(kKey) ?? 'null');
    } catch {
      return null;
    }
  }

  // False when the storage is full or refused: the intersection then lasts
  // as long as the page.
  save(content) {
    try {
      storage().setItem(kKey, JSON.stringify({ ...content, time: new Date().toISOString() }));
      return true;
    } catch {
      return false;
    }
  }
}
