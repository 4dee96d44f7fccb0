import { fieldSuite } from './field_suite.js';
import { pageSuite } from './page_suite.js';

pageSuite('chromium');
fieldSuite('chromium');
