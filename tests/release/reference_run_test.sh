#!/bin/sh
# reference_run_test.sh SOURCE WORK MODULE
# The HTML reference with the playground MODULE inside, as the release
# holds it, opened as a file in headless Chromium: reference_run_check.js
# runs every example through its Run button (playwright-core from
# browser/node_modules drives the chromium found on PATH; no browser is
# downloaded).
set -eu
source=$1 work=$2 module=$3
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "reference_run_test: $*"; exit 1; }

browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || fail "no chromium to show the page in (scripts/ensure-deps installs it)"
[ -d "$source/browser/node_modules/playwright-core" ] || fail "no playwright-core in $source/browser/node_modules (scripts/ensure-deps installs it)"
rm -rf "$work"
mkdir -p "$work"

KAPREL_WASM_MODULE=$module "$source/scripts/reference-html" "$work/reference.html"
echo "the page: $(wc -c <"$work/reference.html") bytes, $(gzip -9 -n -c "$work/reference.html" | wc -c) gzipped"
status=0
node "$here/reference_run_check.mjs" "$source" "$work/reference.html" "$browser" "$work/profile" || status=1
rm -rf "$work/profile"
exit $status
