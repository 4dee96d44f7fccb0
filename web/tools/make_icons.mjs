// The page's icons, made from its one drawing, web/static/icon.svg, by Debian's
// rsvg-convert: the PNGs of 192 and 512 pixels that browsers install, a
// maskable one whose drawing keeps to the middle four fifths (the part that
// every launcher's mask leaves), and the 180-pixel icon of an iPhone's home
// screen, which iOS rounds itself and which must have no transparency.
//   node web/tools/make_icons.mjs ICON_SVG SITE_DIRECTORY
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [iconPath, site] = process.argv.slice(2);
if (!site) {
  console.error('usage: node make_icons.mjs ICON_SVG SITE_DIRECTORY');
  process.exit(2);
}

const drawing = readFileSync(iconPath, 'utf8');
const size = /viewBox="0 0 (\d+) \1"/.exec(drawing)?.[1];
if (!size) {
  console.error(`make_icons.mjs: ${iconPath} has no square viewBox from 0 0`);
  process.exit(1);
}

// The drawing scaled to four fifths on a full square of its background.
function maskable() {
  const inner = drawing.replace(/^[\s\S]*?<svg[^>]*>/, '').replace(/<\/svg>\s*$/, '');
  const margin = size / 10;
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${size} ${size}">` +
    `<rect width="${size}" height="${size}" fill="#000"/>` +
    `<g transform="translate(${margin} ${margin}) scale(0.8)">${inner}</g></svg>`
  );
}

const work = mkdtempSync(path.join(os.tmpdir(), 'intersect-icons-'));
const maskablePath = path.join(work, 'maskable.svg');
writeFileSync(maskablePath, maskable());
const icons = [
  [iconPath, 192, 'icon-192.png'],
  [iconPath, 512, 'icon-512.png'],
  [maskablePath, 512, 'icon-maskable-512.png'],
  [maskablePath, 180, 'apple-touch-icon.png'],
];
for (const [source, pixels, name] of icons) {
  execFileSync('rsvg-convert', [
    '-w',
    String(pixels),
    '-h',
    String(pixels),
    '-o',
    path.join(site, name),
    source,
  ]);
}
rmSync(work, { recursive: true, force: true });
