// The field book as the page keeps and shows it (kept.js, from web/kept/),
// fetched in the task after the first question: the document's own script
// stays as small as the page's start needs. A failed fetch is tried again
// at the next call.
import { importBundle } from './bundles.js';

let opened = null;

// Resolves to what kept.js exports, once it has what it needs of the
// page's own bundle (`lent`).
export function openKept(lent) {
  opened ??= importBundle('kept.js').then((module) => module.openKept(lent));
  opened.catch(() => {
    opened = null;
  });
  return opened;
}
