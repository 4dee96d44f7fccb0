// The page: intersect.wasm in a terminal of the page's own. What the module
// writes is shown as it comes, byte for byte; what the user enters is
// echoed below its prompt, as a terminal does, and handed to the module.
// window.intersect keeps the module's own bytes and exit code, and the
// times the page is measured by.
import { Terminal } from './wasi.js';

const screen = document.getElementById('screen');
const form = document.getElementById('entry');
const prompt = document.getElementById('prompt');
const answer = document.getElementById('answer');
const enterButton = document.getElementById('enter');
const signButton = document.getElementById('sign');
const endButton = document.getElementById('end');
const againButton = document.getElementById('again');
const status = document.getElementById('status');

const state = (window.intersect = { output: '', errors: '', exitCode: null, entered: 0, marks: {} });

// The module's texts are bytes; each is one character here, as on a
// terminal of the program's own code page.
const textOf = (bytes) => String.fromCharCode(...bytes);

function show(text) {
  screen.textContent += text.replaceAll('\r\n', '\n');
}

// The label names what the module asks for: its last line of text.
function labelFromOutput() {
  const lines = state.output.split('\r\n').map((line) => line.trim());
  const asked = lines.filter((line) => line !== '').pop();
  if (asked) prompt.textContent = asked;
}

function write(descriptor, bytes) {
  const text = textOf(bytes);
  if (descriptor === 1) {
    if (state.output === '') state.marks.firstOutput = performance.now();
    state.output += text;
    if (state.output.includes('Y = ') && state.marks.pointShown === undefined) {
      state.marks.pointShown = performance.now();
    }
    labelFromOutput();
  } else {
    state.errors += text;
  }
  show(text);
}

function setInputEnabled(enabled) {
  for (const control of [answer, enterButton, signButton, endButton]) control.disabled = !enabled;
}

let terminal = null;
let module = null;

async function loadModule() {
  const response = fetch('intersect.wasm');
  try {
    return await WebAssembly.compileStreaming(response);
  } catch {
    return WebAssembly.compile(await (await fetch('intersect.wasm')).arrayBuffer());
  }
}

async function start() {
  Object.assign(state, { output: '', errors: '', exitCode: null, entered: 0, marks: {} });
  screen.textContent = '';
  status.textContent = '';
  againButton.hidden = true;
  terminal = new Terminal(write);
  module ??= await loadModule();
  setInputEnabled(true);
  answer.focus();
  const exitCode = await terminal.run(module);
  state.exitCode = exitCode;
  setInputEnabled(false);
  prompt.textContent = 'The program has ended.';
  status.textContent = `Ended with exit code ${exitCode}.`;
  againButton.hidden = false;
  againButton.focus();
}

form.addEventListener('submit', (event) => {
  event.preventDefault();
  if (answer.disabled) return;
  const line = answer.value;
  answer.value = '';
  state.entered += 1;
  if (state.entered === 6) state.marks.sixthEnter = performance.now();
  show(`${line}\n`);
  terminal.enter([...line].map((c) => c.charCodeAt(0) & 0xff).concat(10));
  answer.focus();
});

signButton.addEventListener('click', () => {
  answer.value = answer.value.startsWith('-') ? answer.value.slice(1) : `-${answer.value}`;
  answer.focus();
});

endButton.addEventListener('click', () => {
  setInputEnabled(false);
  terminal.end();
});

againButton.addEventListener('click', () => start());

if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').catch(() => {
    // Without the worker the page still runs; it only does not work offline.
  });
}

start().catch((error) => {
  status.textContent = `The program could not start: ${error.message}`;
});
