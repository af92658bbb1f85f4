#!/bin/sh
# check-fixture.sh FIXTURE_DLL: check-imports.sh refuses the fixture, and
# says exactly what fixture.expected says.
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
if ! printf '%s\n' "$output" | diff "$here/fixture.expected" -; then
    echo "FAIL: check-imports.sh said the above about the fixture instead of fixture.expected"
    exit 1
fi
echo "ok: check-imports.sh names each broken rule of the fixture"
