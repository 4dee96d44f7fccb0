#!/usr/bin/env bash
# The page measured as the web measures pages: Lighthouse (npm, in the
# version of package-lock.json that runs on Debian's Node 20) in Debian's
# Chromium, on a phone and on a desktop, three first visits each
# (tests/browser/lighthouse.js). Accessibility, best practices and search
# engine optimisation must score 100 by the median of the three; the
# performance score is reported beside its goal, 95 on a phone, as a figure
# that moves with the machine's load, not as a pass. The reports are left in
# build-wasm/browser/.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/check.sh

for tool in node npm chromium; do
  command -v "$tool" >/dev/null || check_failed "$tool is not installed (scripts/install-deps installs it)"
done
build wasm intersect_site || check_failed "the page does not build"
npm_ready || check_failed "npm ci failed"
INTERSECT_ARTIFACTS="$PWD/$(build_dir wasm)/browser" timeout 1200 node tests/browser/lighthouse.js ||
  part_failed "Lighthouse: a category below 100 (above)"
finish "Lighthouse gives the page 100 for accessibility, best practices and SEO on a phone and a desktop"
