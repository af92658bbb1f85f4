#!/bin/sh
# console_test.sh SOURCE BUILD WORK: the Windows tool in a console (Wine's,
# on a terminal that `script` gives it) shows a program's UTF-8 text as the
# characters it spells, whatever the console's code page, and a byte that
# is no UTF-8 as U+FFFD.
set -u
source=$1 build=$2 work=$3
command -v script >/dev/null || { echo "console_test: no script command to give Wine a terminal; skipped"; exit 0; }
mkdir -p "$work"
printf 'Print "Neko: \343\201\255\343\201\223, \347\214\253"\nPrint "cut: " & ChrB(200)\n' >"$work/console.rbs"
script -q -c "'$source/cmake/wine-run' '$build/wineprefix' '$build/bin/kaprel-host.exe' run '$work/console.rbs'" \
    /dev/null </dev/null >"$work/shown" 2>&1
status=0
for line in 'Neko: ねこ, 猫' 'cut: �'; do
    grep -q -F "$line" "$work/shown" || { echo "FAIL: the console does not show \"$line\":"; cat -v "$work/shown"; status=1; }
done
[ $status -eq 0 ] && echo "ok: the console shows the program's text as its characters"
exit $status
