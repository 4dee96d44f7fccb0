// The field book's database in the browser's IndexedDB, through the `idb`
// library. Every change is one transaction, and the browser runs
// transactions on the same stores one after the other, whichever tab asks:
// two tabs that finish at the same moment both keep their result.
//   book    every record of the book (records.js), by its random id;
//           indexed by kind, and by point name, each name once in the book
//   aside   what the page found and could not read, as it was found, with
//           where and when; shown as a count, never deleted by the page
//   meta    { key, value }: "lastName", the last name given to a point;
//           "legacyCarried", the entries of the earlier builds' local
//           storage already carried into the book
// A later build that changes the stores raises kVersion and carries the
// records over in its upgrade; a tab of an earlier build then closes its
// connection, so as not to hold the upgrade up, and says so.
import { openDB } from 'idb';

export const kDatabaseName = 'intersect';
const kVersion = 1;

function createStores(db) {
  const book = db.createObjectStore('book', { keyPath: 'id' });
  book.createIndex('kind', 'kind');
  book.createIndex('names', 'names', { unique: true, multiEntry: true });
  db.createObjectStore('aside', { autoIncrement: true });
  db.createObjectStore('meta', { keyPath: 'key' });
}

// Resolves to the database; `onClosed(reason)` hears when the browser or a
// newer build of the page takes it away: "newer" or "closed".
export function openDatabase(onClosed) {
  return openDB(kDatabaseName, kVersion, {
    upgrade(db, oldVersion) {
      if (oldVersion < 1) createStores(db);
    },
    blocking(currentVersion, blockedVersion, event) {
      event.target.close();
      onClosed('newer');
    },
    terminated: () => onClosed('closed'),
  });
}
