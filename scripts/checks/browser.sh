#!/usr/bin/env bash
# The page (web/) in a real browser: Debian's Chromium, headless, driven by
# puppeteer-core (tests/browser/page.test.js). The worked examples, each kind
# of fault, a long token and the end of the input are typed into the page as
# a person types them, and what it shows must be the bytes of the Linux
# program through a pipe; with the server gone and the browser offline, the
# page must still work. The screenshot of a finished session and the page's
# times are left in build-wasm/browser/.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/check.sh

for tool in node npm chromium; do
  command -v "$tool" >/dev/null || failed "$tool is not installed (scripts/install-deps installs it)"
done
build wasm || failed "the WebAssembly module and the page do not build"
build default intersect || failed "the Linux program does not build"
echo "--- npm ci (tests/browser)"
(cd tests/browser && logged "$PWD/../../$(build_log wasm)" npm ci --no-audit --no-fund) ||
  failed "npm ci in tests/browser failed"

artifacts=$(build_dir wasm)/browser
rm -rf "$artifacts"
echo "--- the page in $(chromium --version 2>/dev/null || echo chromium)"
INTERSECT_ARTIFACTS="$PWD/$artifacts" node --test tests/browser/ || fail "the page in Chromium (above)"

if [ -f "$artifacts/times.json" ]; then
  node -e '
    const t = require(process.argv[1]);
    const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
    console.log(`times: first prompt of a warm load, median ${median(t.firstPrompt).toFixed(1)} ms ` +
      `(${t.firstPrompt.map((x) => x.toFixed(0)).join(", ")}); ` +
      `a page with one script, median ${median(t.floor).toFixed(1)} ms; ` +
      `sixth Enter to P, median ${median(t.toPoint).toFixed(1)} ms`);' "$PWD/$artifacts/times.json"
fi
finish "the page gives the Linux program's bytes in Chromium, online and offline; screenshot in $artifacts"
