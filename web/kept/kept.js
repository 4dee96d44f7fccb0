// The field book as the page keeps and shows it, in a bundle of its own
// (web/kept/ -> kept.js), fetched in the task after the first question, so
// that the document's own script stays as small as the page's start needs:
// the database (store/), the book's list with Delete and Undo
// (KeptResults), and the intersection in progress as the book sees it
// (CurrentPoint). The page lends it what it needs of its own bundle.
import { CurrentPoint } from './current_point.js';
import { KeptResults } from './kept_results.js';
import { lend } from './page_terms.js';
import { BookStore } from './store/book_store.js';
import { randomId } from './store/random_id.js';

// `lent`: { kAnswers, coordinateOf, sideOfP } of the page's dialogue.js.
export function openKept(lent) {
  lend(lent);
  return { BookStore, KeptResults, CurrentPoint, randomId };
}
