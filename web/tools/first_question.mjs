// Puts the program's first question into the page when it is built, so that
// the page can be typed into before the module has been fetched and
// compiled: the module itself is run, by the page's own engine, to its
// first read, and what it wrote until then goes into the transcript and
// into the input's label. The module stays the one source of its words, and
// when the live module writes them, its bytes take their place (the
// document's copy has lost the CR of each line end, which HTML drops).
//   node web/tools/first_question.mjs MODULE PAGE_HTML OUTPUT_HTML
import { readFileSync, writeFileSync } from 'node:fs';
import { runProgram } from '../engine/run_program.js';
import { InputQueue } from '../page/input_queue.js';

const [modulePath, pagePath, outputPath] = process.argv.slice(2);
if (!outputPath) {
  console.error('usage: node first_question.mjs MODULE PAGE_HTML OUTPUT_HTML');
  process.exit(2);
}

// What the module writes until it first waits for the user, run by the
// page's own engine with nothing entered. The run is left waiting there.
async function untilFirstRead(bytes) {
  const module = await WebAssembly.compile(bytes);
  const written = [];
  return new Promise((resolve, reject) => {
    const hooks = {
      write: (descriptor, data) => written.push(data),
      onWait: () => resolve(Buffer.concat(written).toString('utf8')),
    };
    runProgram(module, new InputQueue(), hooks).then(
      () => reject(new Error('the module ended without reading its input')),
      reject,
    );
  });
}

const escaped = (text) => text.replaceAll('&', '&amp;').replaceAll('<', '&lt;').replaceAll('>', '&gt;');

function insert(html, pattern, replacement) {
  if (!pattern.test(html)) {
    console.error(`first_question.mjs: ${pagePath} has no ${pattern}`);
    process.exit(1);
  }
  return html.replace(pattern, () => replacement);
}

const question = await untilFirstRead(readFileSync(modulePath));
const asked = question
  .split('\r\n')
  .filter((line) => line.trim() !== '')
  .at(-1)
  .trim();
let html = readFileSync(pagePath, 'utf8');
html = insert(
  html,
  /<pre id="screen"><!-- the first question --><\/pre>/,
  `<pre id="screen"><span class="out" data-prerendered>${escaped(question)}</span></pre>`,
);
html = insert(
  html,
  /<label id="prompt" for="answer"><!-- the first question --><\/label>/,
  `<label id="prompt" for="answer">${escaped(asked)}</label>`,
);
writeFileSync(outputPath, html);
