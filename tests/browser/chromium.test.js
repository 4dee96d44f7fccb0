import { bookSuite } from './book_suite.js';
import { fieldSuite } from './field_suite.js';
import { pageSuite } from './page_suite.js';
import { robustSuite } from './robust_suite.js';
import { tabsSuite } from './tabs_suite.js';

pageSuite('chromium');
fieldSuite('chromium');
robustSuite('chromium');
tabsSuite('chromium');
bookSuite('chromium');
