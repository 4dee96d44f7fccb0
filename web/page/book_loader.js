// The field book's own bundle (book.js, from web/book/), fetched the first
// time the book is used, or once the page is idle when the book holds
// points: the page's start does without it. A failed fetch is tried again
// at the next use.
import { importBundle } from './bundles.js';

let opened = null;

// Resolves to the book's tools; `deps` is what the book needs of the page.
export function openBook(deps) {
  opened ??= importBundle('book.js').then((module) => module.openBook(deps));
  opened.catch(() => {
    opened = null;
  });
  return opened;
}
