import { pageSuite } from './page_suite.js';

pageSuite('webkit');
