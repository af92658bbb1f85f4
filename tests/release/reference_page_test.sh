#!/bin/sh
# reference_page_test.sh SOURCE WORK
# The HTML reference as a reader sees it: scripts/reference-html makes the
# page (with the playground module KAPREL_WASM_MODULE names, else this
# tree's build/wasm one), its examples' Run buttons in place; headless
# Chromium shows it framed at wide and at narrow widths, and
# reference_page_check.js, put into a copy of the page, reports what does
# not fit. Fails on any finding. Screenshots of each width stay in WORK, to
# look at.
set -eu
source=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "reference_page_test: $*"; exit 1; }

browser=$(command -v chromium || command -v chromium-browser || true)
[ -n "$browser" ] || fail "no chromium to show the page in (scripts/ensure-deps installs it)"
rm -rf "$work"
mkdir -p "$work"

"$source/scripts/reference-html" "$work/reference.html"
grep -q '^</body>$' "$work/reference.html" || fail "the page has no </body> line to put the check before"
{
    sed '/^<\/body>$/,$d' "$work/reference.html"
    echo '<script>'
    cat "$here/reference_page_check.js"
    echo '</script>'
    echo '</body>'
    echo '</html>'
} >"$work/checked.html"

# show ADDRESS WIDTH CHROMIUM-OPTION...: the page at ADDRESS in a frame WIDTH
# pixels wide, as the browser's options ask for it. Root needs --no-sandbox,
# and only root; a profile of its own keeps runs side by side apart, and the
# browser asks the network for nothing of its own.
sandbox=
if [ "$(id -u)" -eq 0 ]; then sandbox=--no-sandbox; fi
show() {
    address=$1 width=$2
    shift 2
    cat >"$work/frame.html" <<HTML
<!DOCTYPE html>
<html><body style="margin:0">
<iframe src="$address" style="width:${width}px;height:900px;border:0"></iframe>
<script>
window.addEventListener('message', function (e) {
  var report = document.createElement('pre');
  report.textContent = e.data;
  document.body.appendChild(report);
});
</script>
</body></html>
HTML
    # shellcheck disable=SC2086  # $sandbox is one word or none
    "$browser" --headless $sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
        --disable-component-update --disable-sync --user-data-dir="$work/profile" \
        --window-size="$((width + 20)),920" --virtual-time-budget=10000 "$@" "file://$work/frame.html" 2>/dev/null
}

status=0
for view in 1280:whole,lines 1024:whole 800: 375:; do
    width=${view%%:*} ask=${view#*:}
    echo "-- a window $width px wide"
    report=$(show "checked.html?$ask" "$width" --dump-dom |
        sed -n '/^<pre>-- page check$/,/^-- end$/p' | sed -e 's/^<pre>//' -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&amp;/\&/g')
    if [ -z "$report" ]; then
        echo "fail the page's check did not run"
        status=1
        continue
    fi
    echo "$report" | sed -e '/^-- /d'
    if echo "$report" | grep -q '^fail'; then status=1; fi
    # To look at: the top of the page and an entry with a wide picture.
    show "reference.html" "$width" --screenshot="$work/top-$width.png" >/dev/null
    show "reference.html#kpl_GetIntensityDistribution" "$width" --screenshot="$work/entry-$width.png" >/dev/null
done
rm -rf "$work/profile"
echo "screenshots in $work"
exit $status
