import { fieldSuite } from './field_suite.js';
import { pageSuite } from './page_suite.js';
import { robustSuite } from './robust_suite.js';

pageSuite('chromium');
fieldSuite('chromium');
robustSuite('chromium');
