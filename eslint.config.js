// The page's code is held to the C++'s standard: the recommended rules,
// and what catches the faults a page has in practice (promises left
// unhandled, variables that shadow or outlive their use, loose equality).
// Prettier owns the layout (.prettierrc.json); ESLint the rest.
import js from '@eslint/js';
import globals from 'globals';

export default [
  { ignores: ['build*/**', 'node_modules/**', 'fuzz/**'] },
  js.configs.recommended,
  {
    languageOptions: { ecmaVersion: 2024, sourceType: 'module' },
    rules: {
      eqeqeq: 'error',
      'no-shadow': 'error',
      'no-var': 'error',
      'prefer-const': 'error',
      'no-param-reassign': 'error',
      'no-promise-executor-return': 'error',
      'no-unused-vars': ['error', { args: 'after-used' }],
      'require-await': 'error',
      'no-return-await': 'error',
      'max-lines-per-function': ['error', { max: 40, skipBlankLines: true, skipComments: true }],
      complexity: ['error', 8],
    },
  },
  // The page's folders say who runs each file, and so which globals it has:
  // the document's own bundle and the engine run in the page (the engine
  // also in Node, when the build asks the module its first question), the
  // offline worker in a service worker, the build's tools in Node.
  {
    files: [
      'web/page/**/*.js',
      'web/engine/**/*.js',
      'web/explain/**/*.js',
      'web/book/**/*.js',
      'web/kept/**/*.js',
    ],
    languageOptions: { globals: globals.browser },
    // The page says what it has to say on the page itself.
    rules: { 'no-console': 'error' },
  },
  {
    files: ['web/page/**/*.js'],
    // The engine, the sketch, the field book's list and store (web/kept/)
    // and its tools (web/book/) are bundles of their own, fetched by their
    // addresses on the site; a static import would build a second copy of
    // one into the page.
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            '**/engine/**',
            '**/explain/**',
            '**/book/**',
            '**/kept/**',
            '@bjorn3/*',
            'papaparse',
            'idb',
          ],
        },
      ],
    },
  },
  {
    files: ['web/engine/**/*.js'],
    // The engine runs a program and nothing else: what the page knows of
    // the dialogue and of what was entered stays in the page's bundle.
    rules: {
      'no-restricted-imports': [
        'error',
        { patterns: ['**/page/**', '**/explain/**', '**/book/**', '**/kept/**'] },
      ],
    },
  },
  {
    files: ['web/explain/**/*.js'],
    // The sketch is a bundle of its own too, fetched once the page takes
    // typing: what it needs of the page comes in as arguments.
    rules: {
      'no-restricted-imports': [
        'error',
        { patterns: ['**/page/**', '**/engine/**', '**/book/**', '**/kept/**'] },
      ],
    },
  },
  {
    files: ['web/kept/**/*.js'],
    // The same for the book's list and store: what it needs of the page's
    // bundle is lent it when the page opens it.
    rules: {
      'no-restricted-imports': [
        'error',
        { patterns: ['**/page/**', '**/engine/**', '**/book/**', '**/explain/**'] },
      ],
    },
  },
  {
    files: ['web/book/**/*.js'],
    // The book gets what it needs of the page's bundle as arguments: a
    // static import would build a second copy of a page module into it.
    rules: {
      'no-restricted-imports': [
        'error',
        { patterns: ['**/page/**', '**/engine/**', '**/kept/**', '**/explain/**', 'idb'] },
      ],
    },
  },
  { files: ['web/worker/**/*.js'], languageOptions: { globals: globals.serviceworker } },
  {
    files: ['web/tools/**/*.mjs', 'tests/**/*.{js,mjs}', 'eslint.config.js'],
    languageOptions: { globals: globals.node },
  },
  {
    files: ['tests/browser/**/*.js'],
    // What the tests run inside the page.
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
