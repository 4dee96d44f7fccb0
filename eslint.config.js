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
  {
    files: ['web/**/*.js'],
    languageOptions: { globals: globals.browser },
    // The page says what it has to say on the page itself.
    rules: { 'no-console': 'error' },
  },
  { files: ['web/sw.js'], languageOptions: { globals: globals.serviceworker } },
  {
    files: ['web/**/*.mjs', 'tests/**/*.{js,mjs}', 'eslint.config.js'],
    languageOptions: { globals: globals.node },
  },
  {
    files: ['tests/browser/**/*.js'],
    // What the tests run inside the page.
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
