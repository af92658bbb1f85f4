#!/bin/sh
# check-fixture.sh FIXTURE_DLL: check-imports.sh refuses the fixture, and
# says exactly what fixture.expected says (of a 64-bit fixture, with
# Windows XP x64's 5.2 for XP's 5.1).
set -u
here=$(dirname "$0")
lists=$here/../../cmake/imports
output=$(sh "$here/../check-imports.sh" "$1" "$here/fixture.txt" \
    "$lists/vista-or-later.txt" "$lists/threads-and-processes.txt")
status=$?
if [ $status -eq 0 ]; then
    echo "FAIL: check-imports.sh passed the fixture:"; printf '%s\n' "$output"
    exit 1
fi
case $(sh "$here/../pe-objdump.sh" "$1") in
*"file format pei-x86-64"*) expected=$(sed "s/Windows XP's 5.1/Windows XP x64's 5.2/" "$here/fixture.expected") ;;
*) expected=$(cat "$here/fixture.expected") ;;
esac
if [ "$output" != "$expected" ]; then
    printf '%s\n' "$output"
    echo "FAIL: check-imports.sh said the above about the fixture instead of:"; printf '%s\n' "$expected"
    exit 1
fi
echo "ok: check-imports.sh names each broken rule of the fixture"
