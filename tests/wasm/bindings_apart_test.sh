#!/bin/sh
# bindings_apart_test.sh NM LIBRARY.a...
# The libraries linked into one module keep apart: no name that one of them
# defines for the linker, strong or weak, is defined by another, so the
# linker merges nothing of their bindings (the services each looks up, its
# entry, its version). Shows each library's binding as the check sees it.
set -eu
nm=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for library in "$@"; do
    "$nm" --defined-only --extern-only -C "$library" | sed -n 's/^[0-9a-f]* [A-Za-z] //p' | sort -u >"$work/$(basename "$library").names"
    echo "$(basename "$library"): $(grep -c '' "$work/$(basename "$library").names") names, its entry and binding:"
    grep -E '_REALPluginMain$|^host::[^:]*::(LookUp|PluginEntry|kPluginInterfaceVersion)' "$work/$(basename "$library").names" | sed 's/^/  /'
done
shared=$(sort "$work"/*.names | uniq -d)
if [ -n "$shared" ]; then
    echo "defined by more than one library:"
    echo "$shared" | sed 's/^/  /'
    exit 1
fi
