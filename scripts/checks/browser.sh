#!/usr/bin/env bash
# The page (web/) in the three browser engines that Debian packages, each
# typed into as a person types (tests/browser/, one table of cases for all):
#   - Chromium, by puppeteer-core over the DevTools protocol;
#   - Firefox ESR, by puppeteer-core over WebDriver BiDi;
#   - WebKitGTK (the engine of Safari and of every browser on an iPhone), by
#     WebKitWebDriver under an Xvfb of its own, with selenium-webdriver as a
#     plain W3C WebDriver client.
# Each case must give the bytes of the Linux program through a pipe, and the
# report of the module under WASI alone, its place included; a missing, a
# damaged and a broken-down module must each be told in words; a rebuilt
# site must replace what the browser keeps; the page must work with the
# server gone (and the network off where the driver can switch it); any page
# error or console error fails. Screenshots and the page's times per engine
# are left in build-wasm/browser/.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/check.sh

for tool in node npm chromium firefox-esr WebKitWebDriver Xvfb wasm-as wasm-opt; do
  command -v "$tool" >/dev/null || check_failed "$tool is not installed (scripts/install-deps installs it)"
done
build wasm || check_failed "the WebAssembly module and the page do not build"
build default intersect || check_failed "the Linux program does not build"
npm_ready || check_failed "npm ci failed"

artifacts=$(build_dir wasm)/browser
rm -rf "$artifacts"
echo "--- $(chromium --version 2>/dev/null), $(firefox-esr --version 2>/dev/null)," \
  "WebKitGTK $(dpkg-query -W -f='${Version}' libwebkit2gtk-4.1-0 2>/dev/null)"
INTERSECT_ARTIFACTS="$PWD/$artifacts" timeout 1800 \
  node --test --test-concurrency=1 --test-reporter=tap tests/browser/ ||
  part_failed "the page in the three engines (above)"

INTERSECT_ARTIFACTS="$PWD/$artifacts" node tests/browser/times_summary.js
finish "the page gives the Linux program's bytes in Chromium, Firefox and WebKitGTK, online and offline; screenshots in $artifacts"
