// The page's times per engine, as the browser check left them in
// INTERSECT_ARTIFACTS (times-ENGINE.json and times-field-ENGINE.json), in
// one line each: the medians of a warm load to the first question with a
// live input, of the floor of any page in the same browser, of the sixth
// Enter to P, of the sixth Enter to P's sketch drawn, and of a tap for the
// other point to its sketch drawn.
//   node tests/browser/times_summary.js
import { existsSync, readFileSync } from 'node:fs';
import { artifact } from './reference.js';

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const read = (name) => (existsSync(artifact(name)) ? JSON.parse(readFileSync(artifact(name), 'utf8')) : null);
const ms = (values) => (values?.length ? `${median(values).toFixed(1)} ms` : 'not measured');

for (const engine of ['chromium', 'firefox', 'webkit']) {
  const times = read(`times-${engine}.json`);
  if (times === null || times.firstPrompt.length === 0) continue;
  const field = read(`times-field-${engine}.json`);
  const [prompt, floor] = [median(times.firstPrompt), median(times.floor)];
  console.log(
    `times, ${engine}: first prompt with a live input ${prompt.toFixed(1)} ms, ` +
      `a page with one script ${floor.toFixed(1)} ms, ratio ${(prompt / floor).toFixed(2)}; ` +
      `the first words of the module itself ${median(times.moduleWrites).toFixed(1)} ms; ` +
      `sixth Enter to P ${ms(times.toPoint)}, to its sketch drawn ${ms(times.toDrawn)}; ` +
      `a tap for the other point to its sketch drawn ${ms(field?.toOther)} (medians)`,
  );
}

// The field book's, from book-times-ENGINE.json: a job's 10,000 points read
// and previewed, then stored, and the longest of five keystrokes' lists.
for (const engine of ['chromium', 'firefox', 'webkit']) {
  const file = artifact(`book-times-${engine}.json`);
  if (!existsSync(file)) continue;
  const { slowed, shown, stored, keystrokes } = JSON.parse(readFileSync(file, 'utf8'));
  console.log(
    `times, ${engine}${slowed > 1 ? `, processor slowed ${slowed} times` : ''}: 10,000 points read and ` +
      `previewed ${shown.toFixed(1)} ms, stored ${stored.toFixed(1)} ms (import ${(shown + stored).toFixed(1)} ms); ` +
      `a keystroke's list at most ${Math.max(...keystrokes).toFixed(1)} ms`,
  );
}
