#!/bin/sh
# shortage_test.sh RUNNER MODULE WORK
# A program that wants more memory than the module may have (2 GiB) stops
# with the playground's run-time error, as natively, not with a trap.
set -eu
runner=$1 module=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work"
cat >doubling.rbs <<'PROGRAM'
Dim s As String = "x"
For i As Integer = 1 To 40
  s = s + s
Next
Print LenB(s)
PROGRAM
status=0
"$runner" "$module" run doubling.rbs >out.txt 2>err.txt || status=$?
if [ "$status" -ne 1 ]; then
    echo "shortage_test: exit code $status, not 1"
    cat err.txt
    exit 1
fi
# Where it runs out (the sum or a copy of s) depends on the heap.
if ! grep -q '^doubling.rbs:3:.*run-time error: not enough memory for a String of ' err.txt; then
    echo "shortage_test: not the run-time error of a shortage:"
    cat err.txt
    exit 1
fi
echo "stopped as it should: $(cat err.txt)"
