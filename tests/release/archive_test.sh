#!/bin/sh
# archive_test.sh SOURCE BUILD WORK win32|native: the release archive of a
# build, made twice by scripts/release-archive: the same bytes both times,
# exactly the files users are told about, the notes for this version. The
# Windows archive's text files have CRLF line ends, none longer than 78
# characters. The native one is a playground: unpacked into an empty folder
# it runs every example with nothing but the system's own libraries.
set -eu
source=$1 build=$2 work=$3 kind=$4
status=0
SOURCE_DATE_EPOCH=1766016000
export SOURCE_DATE_EPOCH

fail() {
    echo "FAIL: $*" >&2
    status=1
}

rm -rf "$work" && mkdir -p "$work"
archive=$("$source/scripts/release-archive" "$kind" "$build" "$work/first")
again=$("$source/scripts/release-archive" "$kind" "$build" "$work/second")
cmp -s "$archive" "$again" || fail "two archives of the same build differ: $archive $again"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=$(basename "$archive")
name=${name%.zip}
name=${name%.tar.gz}
unpacked=$work/unpacked
mkdir -p "$unpacked"
case $archive in
    *.zip) unzip -q "$archive" -d "$unpacked" ;;
    *.tar.gz) tar -xzf "$archive" -C "$unpacked" ;;
esac
top=$unpacked/$name
[ -d "$top" ] || { fail "$archive does not hold $name/"; exit 1; }

# The files; the pictures are those the reference shows (the packing test
# checks that part).
case $kind in
    win32) modules="KaprelMovie.dll KaprelSurface.dll KaprelText.dll" ;;
    native) modules="KaprelMovie.so KaprelSurface.so KaprelText.so QuickTime.qts kaprel-host libKaprelWin32.so" ;;
esac
expected=$(
    for f in CHANGES.md INSTALL.txt LICENSE reference.html reference.md $modules; do echo "$f"; done
    (cd "$source" && find examples -type f ! -name '.*')
)
actual=$(cd "$top" && find . -type f ! -path './images/*' | sed 's|^\./||')
[ "$(echo "$expected" | LC_ALL=C sort)" = "$(echo "$actual" | LC_ALL=C sort)" ] ||
    fail "$name holds
$actual
instead of
$expected"
for f in $(cd "$source" && find examples -type f ! -name '.*'); do
    cmp -s "$source/$f" "$top/$f" || fail "$f differs from its source"
done

# Nothing of the machine that built them: no path of the source or build
# folder in the libraries and programs.
for module in $modules; do
    grep -q -a -F -e "$source" -e "$build" "$top/$module" && fail "$module holds a build path"
done

# The notes name this version.
[ "$(tr -d '\r' <"$top/CHANGES.md" | grep -m1 '^## ' | cut -d' ' -f1-2)" = "## $version" ] ||
    fail "CHANGES.md does not start with the part for $version"
head -1 "$top/INSTALL.txt" | grep -qw "$version" || fail "INSTALL.txt does not name $version on its first line"

# The reference as HTML is one page: every picture inside it.
grep -q '<img src="data:image/png;base64,' "$top/reference.html" || fail "reference.html shows no picture"
grep -o '<img [^>]*src="[^"]*"' "$top/reference.html" | grep -v 'src="data:' && fail "reference.html links pictures"

case $kind in
win32)
    for f in INSTALL.txt LICENSE CHANGES.md; do
        lines=$(wc -l <"$top/$f")
        crlf=$(grep -c "$(printf '\r')\$" "$top/$f" || true)
        if [ "$lines" -eq 0 ] || [ "$lines" != "$crlf" ]; then fail "$f: $crlf of $lines lines end in CRLF"; fi
        tr -d '\r' <"$top/$f" | awk -v f="$f" 'length > 78 { print f ":" NR " is longer than 78 characters"; bad = 1 }
            END { exit bad }' >&2 || status=1
    done
    # strip dates a PE file; the DLLs carry the commit's time.
    for dll in $modules; do
        stamp=$(i686-w64-mingw32-objdump -p "$top/$dll" | sed -n 's/^Time\/Date[[:space:]]*//p' | head -1)
        want=$(LC_ALL=C TZ=UTC date -d "@$SOURCE_DATE_EPOCH" '+%a %b %e %H:%M:%S %Y')
        [ "$(LC_ALL=C TZ=UTC date -d "$stamp" +%s 2>/dev/null)" = "$SOURCE_DATE_EPOCH" ] ||
            fail "$dll is dated $stamp, not $want"
    done
    ;;
native)
    # Only the folder itself and the system's libraries: a run path of
    # $ORIGIN alone, every library found.
    for module in $modules; do
        paths=$(readelf -d "$top/$module" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]/\2/p')
        # shellcheck disable=SC2016  # the loader's own $ORIGIN, letter for letter
        [ -z "$paths" ] || [ "$paths" = '$ORIGIN' ] || fail "$module has the run path $paths"
        env -i ldd "$top/$module" | grep -e "not found" -e "$build/bin/" && fail "$module needs what is not beside it"
    done
    [ -d "$top/out" ] || fail "no out/ folder for the examples to write into"
    for program in "$top"/examples/*.rbs; do
        example=examples/$(basename "$program")
        (cd "$top" && env -i PATH=/usr/bin:/bin ./kaprel-host run "$example" >"$work/printed" 2>"$work/said") ||
            fail "$example did not run in the unpacked folder: $(cat "$work/said")"
        [ -s "$work/said" ] && fail "$example said: $(cat "$work/said")"
        [ -s "$work/printed" ] || fail "$example printed nothing"
    done
    for picture in "$top"/out/surface-*.png; do
        [ -f "$picture" ] || fail "surface.rbs wrote no picture into out/"
        break
    done
    ;;
esac

[ $status -eq 0 ] && echo "archive_test: all checks passed"
exit $status
