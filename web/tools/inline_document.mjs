// Makes the page one document for the site: its style sheet and its
// scripts, bundled into one classic script by esbuild, go inline into
// index.html, so that a load asks the service worker for two things only,
// the document and the module. Every further file costs a round through the
// worker before the page can take typing. The script stands at the end of
// the body and runs as soon as it is parsed, where a module script would
// wait for the browser to schedule it (Firefox takes tens of milliseconds).
// The sources stay apart in web/page/, one concern a module.
//   node web/tools/inline_document.mjs INDEX_HTML STYLE_CSS BUNDLE_JS OUTPUT_HTML
import { readFileSync, writeFileSync } from 'node:fs';

const [indexPath, stylePath, bundlePath, outputPath] = process.argv.slice(2);
if (!outputPath) {
  console.error('usage: node inline_document.mjs INDEX_HTML STYLE_CSS BUNDLE_JS OUTPUT_HTML');
  process.exit(2);
}

// Replaces the one tag that `pattern` finds; a page without it is an error,
// since the site would then lack what the tag loads.
function replaceTag(html, pattern, replacement) {
  if (!pattern.test(html)) {
    console.error(`inline_document.mjs: ${indexPath} has no ${pattern}`);
    process.exit(1);
  }
  return html.replace(pattern, () => replacement);
}

const bundle = readFileSync(bundlePath, 'utf8');
if (/<\/script|<!--/i.test(bundle)) {
  console.error(`inline_document.mjs: ${bundlePath} holds text that would end an inline script`);
  process.exit(1);
}
let html = readFileSync(indexPath, 'utf8');
html = replaceTag(
  html,
  /<link rel="stylesheet" href="style\.css" \/>/,
  `<style>\n${readFileSync(stylePath, 'utf8')}</style>`,
);
html = replaceTag(
  html,
  /<script type="module" src="\.\.\/page\/main\.js"><\/script>/,
  `<script>\n${bundle}</script>`,
);
writeFileSync(outputPath, html);
