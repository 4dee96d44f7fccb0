import { fieldSuite } from './field_suite.js';
import { pageSuite } from './page_suite.js';

pageSuite('webkit');
fieldSuite('webkit');
