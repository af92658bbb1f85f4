#!/bin/sh
# reference_run_test.sh SOURCE WORK MODULE
# The HTML reference with the playground MODULE inside, as the releases
# hold it (with LF and with CRLF line ends), opened as a file in headless
# Chromium: reference_run_check.mjs runs every example through its Run
# button (playwright-core from browser/node_modules drives the chromium
# found on PATH; no browser is downloaded).
set -eu
source=$1 work=$2 module=$3
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "reference_run_test: $*"; exit 1; }

browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || fail "no chromium to show the page in (scripts/ensure-deps installs it)"
[ -d "$source/browser/node_modules/playwright-core" ] || fail "no playwright-core in $source/browser/node_modules (scripts/ensure-deps installs it)"
rm -rf "$work"
mkdir -p "$work"

# The shim's notice goes with the page: it names the version installed.
shim=$(node -p "require('$source/browser/node_modules/@bjorn3/browser_wasi_shim/package.json').version")
grep -q "browser_wasi_shim $shim)" "$source/docs/THIRD-PARTY-NOTICES.txt" ||
    fail "docs/THIRD-PARTY-NOTICES.txt has no notice of browser_wasi_shim $shim, which the page holds"

KAPREL_WASM_MODULE=$module "$source/scripts/reference-html" "$work/reference.html"
echo "the page: $(wc -c <"$work/reference.html") bytes, $(gzip -9 -n -c "$work/reference.html" | wc -c) gzipped"
# The page as the Windows archive holds it, every line ending in CRLF
# (scripts/release-archive).
sed 's/\r*$/\r/' "$work/reference.html" >"$work/reference-crlf.html"
status=0
for page in reference reference-crlf; do
    echo "-- $page.html"
    node "$here/reference_run_check.mjs" "$source" "$work/$page.html" "$browser" "$work/profile" || status=1
    rm -rf "$work/profile"
done
exit $status
