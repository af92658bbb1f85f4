#!/bin/sh
# archive_test.sh SOURCE WORK native BUILD
# archive_test.sh SOURCE WORK windows WIN32_BUILD WIN64_BUILD [NATIVE_BUILD]
# The release archive of a build (for Windows, of the 32-bit and the 64-bit
# build), made twice by scripts/release-archive: the same bytes
# both times, exactly the files users are told about, the notes for this
# version, nothing named that the archive does not hold. Every text file has
# the line ends of the archive's system (CRLF in the Windows one) and is
# otherwise its source; every other file is its source byte for byte. Each
# archive is a playground: unpacked into an empty folder, the Linux one runs
# every example with nothing but the system's own libraries, the Windows one
# runs the text and surface examples with each of its two kaprel-host.exe
# under Wine (in WIN64_BUILD's Wine prefix, which runs both) and prints and
# writes what the native tool of NATIVE_BUILD does.
set -eu
source=$1 work=$2 kind=$3 build=$4 build64="" native=""
case $kind in
    windows) build64=$5 native=${6:-} ;;
esac
status=0
SOURCE_DATE_EPOCH=1766016000
export SOURCE_DATE_EPOCH

fail() {
    echo "FAIL: $*" >&2
    status=1
}

rm -rf "$work" && mkdir -p "$work"
# shellcheck disable=SC2086  # no 64-bit build for native: no word
archive=$("$source/scripts/release-archive" "$kind" "$build" $build64 "$work/first")
# shellcheck disable=SC2086
again=$("$source/scripts/release-archive" "$kind" "$build" $build64 "$work/second")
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
    windows)
        modules="KaprelMovie.dll KaprelSurface.dll KaprelText.dll"
        modules="$modules playground/kaprel-host.exe playground/KaprelMovie.dll"
        modules="$modules playground/KaprelSurface.dll playground/KaprelText.dll"
        modules="$modules win64/KaprelSurface.dll win64/KaprelText.dll"
        modules="$modules win64/playground/kaprel-host.exe win64/playground/KaprelSurface.dll"
        modules="$modules win64/playground/KaprelText.dll"
        note=$source/docs/INSTALL.txt
        ;;
    native)
        modules="KaprelMovie.so KaprelSurface.so KaprelText.so QuickTime.qts kaprel-host libKaprelWin32.so"
        note=$source/docs/INSTALL-native.txt
        ;;
esac
notices=THIRD-PARTY-NOTICES.txt
expected=$(
    for f in CHANGES.md INSTALL.txt LICENSE reference.html reference.md $notices $modules; do echo "$f"; done
    (cd "$source" && find examples -type f ! -name '.*')
)
actual=$(cd "$top" && find . -type f ! -path './images/*' | sed 's|^\./||')
[ "$(echo "$expected" | LC_ALL=C sort)" = "$(echo "$actual" | LC_ALL=C sort)" ] ||
    fail "$name holds
$actual
instead of
$expected"
[ -d "$top/out" ] || fail "no out/ folder for the examples to write into"
[ -z "$(find "$top/out" -mindepth 1)" ] || fail "out/ is not empty"

# source_of FILE: the file of the tree or the build that FILE of the archive
# is a copy of; nothing for the HTML reference, which is made.
source_of() {
    case $1 in
        INSTALL.txt) echo "$note" ;;
        CHANGES.md | LICENSE) echo "$source/$1" ;;
        THIRD-PARTY-NOTICES.txt) echo "$source/docs/$1" ;;
        reference.md | images/*) echo "$source/docs/$1" ;;
        examples/*) echo "$source/$1" ;;
        reference.html) ;;
        win64/*) echo "$build64/bin/$(basename "$1")" ;;
        *) echo "$build/bin/$(basename "$1")" ;;
    esac
}

# is_text FILE: UTF-8 without NUL bytes; the rest (the libraries, the
# pictures, the Shift-JIS sample) is binary.
is_text() {
    [ "$(tr -d '\000' <"$1" | wc -c)" = "$(wc -c <"$1")" ] && iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1
}

# Every file: a text file with its system's line ends and otherwise its
# source; a library or program its build's file stripped of debugging
# information as the release strips it (by the binutils of its machine);
# any other binary file its source.
strip_of() {
    case $kind in
        native) echo strip ;;
        *) case $(sh "$source/tests/pe-objdump.sh" "$1" | head -3) in
               *pei-x86-64*) echo x86_64-w64-mingw32-strip ;;
               *) echo i686-w64-mingw32-strip ;;
           esac ;;
    esac
}
cr=$(printf '\r')
for f in $(cd "$top" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); do
    original=$(source_of "$f")
    if is_text "$top/$f"; then
        if [ "$kind" = windows ]; then
            lines=$(wc -l <"$top/$f")
            crlf=$(grep -c "$cr\$" "$top/$f" || true)
            if [ "$lines" -eq 0 ] || [ "$lines" != "$crlf" ]; then fail "$f: $crlf of $lines lines end in CRLF"; fi
            [ -z "$(tail -c 1 "$top/$f")" ] || fail "$f: its last line has no line end"
        fi
        if [ "$kind" = native ] && grep -q "$cr" "$top/$f"; then fail "$f has CR line ends in the Linux archive"; fi
        if [ -n "$original" ]; then
            tr -d '\r' <"$top/$f" | cmp -s - "$original" || fail "$f differs from $original but for its line ends"
        fi
    elif case " $modules " in *" $f "*) true ;; *) false ;; esac; then
        cp "$original" "$work/stripped"
        "$(strip_of "$original")" --strip-debug "$work/stripped"
        cmp -s "$work/stripped" "$top/$f" || fail "$f is not $original as the release strips it"
    else
        cmp -s "$original" "$top/$f" || fail "$f differs from $original"
    fi
done
for f in INSTALL.txt LICENSE CHANGES.md $notices; do
    tr -d '\r' <"$top/$f" | awk -v f="$f" 'length > 78 { print f ":" NR " is longer than 78 characters"; bad = 1 }
        END { exit bad }' >&2 || status=1
done

# Nothing of the machine that built them: no path of the source or build
# folders in the libraries and programs.
for module in $modules; do
    grep -q -a -F -e "$source" -e "$build" -e "${build64:-$build}" "$top/$module" && fail "$module holds a build path"
done

# The notes name this version.
[ "$(tr -d '\r' <"$top/CHANGES.md" | grep -m1 '^## ' | cut -d' ' -f1-2)" = "## $version" ] ||
    fail "CHANGES.md does not start with the part for $version"
head -1 "$top/INSTALL.txt" | grep -qw "$version" || fail "INSTALL.txt does not name $version on its first line"

# What the notes send a reader to is in the archive: no command of the
# source tree, and every file of the examples and of the Windows playground
# they name (examples/README.md speaks of both archives).
case $kind in
    windows) folders='examples|playground|win64' ;;
    native) folders=examples ;;
esac
for f in INSTALL.txt examples/README.md; do
    outside=$(grep -n -e 'scripts/' -e 'build/' -e 'kaprel-host-win32' "$top/$f" || true)
    [ -z "$outside" ] || fail "$f names what the archive does not hold: $outside"
    for named in $(tr -d '\r' <"$top/$f" | grep -o -E "($folders)[/\\\\][A-Za-z0-9_.-]+" | tr '\134' / | sort -u); do
        [ -e "$top/$named" ] || fail "$f names $named, which the archive does not hold"
    done
done

# The reference as HTML is one page: every picture inside it.
grep -q '<img src="data:image/png;base64,' "$top/reference.html" || fail "reference.html shows no picture"
grep -o '<img [^>]*src="[^"]*"' "$top/reference.html" | grep -v 'src="data:' && fail "reference.html links pictures"

case $kind in
windows)
    # strip dates a PE file; the DLLs and the tool carry the commit's time.
    # Those of win64/ are 64-bit, the others 32-bit.
    for module in $modules; do
        dump=$(sh "$source/tests/pe-objdump.sh" "$top/$module")
        case $module in win64/*) format=pei-x86-64 ;; *) format=pei-i386 ;; esac
        printf '%s\n' "$dump" | grep -q "file format $format\$" || fail "$module is not $format"
        stamp=$(printf '%s\n' "$dump" | sed -n 's/^Time\/Date[[:space:]]*//p' | head -1)
        want=$(LC_ALL=C TZ=UTC date -d "@$SOURCE_DATE_EPOCH" '+%a %b %e %H:%M:%S %Y')
        [ "$(LC_ALL=C TZ=UTC date -d "$stamp" +%s 2>/dev/null)" = "$SOURCE_DATE_EPOCH" ] ||
            fail "$module is dated $stamp, not $want"
    done
    # No stand-in QuickTime: a module of that name could be found by a
    # search for the real one.
    found=$(cd "$top" && find . -iname '*.qts')
    [ -z "$found" ] || fail "the Windows archive holds $found"

    # Each playground under Wine, from the unpacked folder, against what the
    # native tool prints and writes from the source tree. Without a native
    # build the 32-bit build's own Windows tool stands in for it.
    if [ -x "$native/bin/kaprel-host" ]; then
        reference_run="$native/bin/kaprel-host"
    else
        echo "archive_test: no native kaprel-host in '$native'; comparing with $build/bin/kaprel-host.exe"
        reference_run="$source/cmake/wine-run $build64/wineprefix $build/bin/kaprel-host.exe"
    fi
    for example in text surface; do
        mkdir -p "$work/expected/$example"
        # shellcheck disable=SC2086  # $reference_run is a command and its words
        (cd "$source" && $reference_run run "examples/$example.rbs" "$work/expected/$example" \
            >"$work/expected/$example.txt" 2>"$work/said") ||
            fail "$example.rbs did not run from the source tree: $(cat "$work/said")"
        sed -i 's/\r$//' "$work/expected/$example.txt"  # the Windows tool's lines end in CR LF
    done
    for playground in playground win64/playground; do
        rm -rf "${top:?}/out" && mkdir "$top/out"
        for example in text surface; do
            (cd "$top" && "$source/cmake/wine-run" "$build64/wineprefix" "$playground/kaprel-host.exe" \
                run "examples/$example.rbs" >"$work/printed" 2>"$work/said") ||
                fail "$example.rbs did not run in the unpacked $playground: $(cat "$work/said")"
            grep -v '^wine-run:' "$work/said" >"$work/said.program" || true
            [ -s "$work/said.program" ] && fail "$example.rbs said in $playground: $(cat "$work/said")"
            [ -s "$work/printed" ] || fail "$example.rbs printed nothing in $playground"
            sed 's/\r$//' "$work/printed" | cmp -s - "$work/expected/$example.txt" ||
                fail "$example.rbs printed in $playground
$(sed 's/\r$//' "$work/printed" | diff "$work/expected/$example.txt" - || true)"
            for picture in "$work/expected/$example"/*; do
                [ -e "$picture" ] || continue
                written=$top/out/$(basename "$picture")
                [ -f "$written" ] || { fail "$example.rbs in $playground wrote no $(basename "$picture") into out/"; continue; }
                cmp -s "$picture" "$written" || fail "out/$(basename "$picture") of $playground differs from the native one"
            done
        done
        [ -n "$(find "$top/out" -name 'surface-*.png')" ] || fail "surface.rbs wrote no picture into out/ in $playground"
    done
    # The movie examples need the stand-in QuickTime: in the Windows
    # playground they stop with the reason, where they do run, and nothing
    # crashes. Nothing asks for a QuickTime file beside the tool.
    set +e
    (cd "$top" && "$source/cmake/wine-run" "$build64/wineprefix" playground/kaprel-host.exe \
        run examples/movie.rbs >"$work/printed" 2>"$work/said")
    code=$?
    set -e
    if [ $code -ne 1 ] || ! grep -q 'movie programs run in the Linux playground' "$work/said" ||
        grep -q -i 'QuickTime.qts' "$work/said"; then
        fail "movie.rbs in the Windows playground ended with $code: $(cat "$work/said")"
    fi
    # Nor do they in the 64-bit one, which has no KaprelMovie: the program
    # stops with a message that says so.
    set +e
    (cd "$top" && "$source/cmake/wine-run" "$build64/wineprefix" win64/playground/kaprel-host.exe \
        run examples/movie.rbs >"$work/printed" 2>"$work/said")
    code=$?
    set -e
    if [ $code -lt 1 ] || [ $code -gt 3 ] ||
        ! grep -q -e 'none for 64-bit Windows' -e 'a 64-bit host has no KaprelMovie' "$work/said" ||
        grep -q -i 'QuickTime.qts' "$work/said"; then
        fail "movie.rbs in the 64-bit playground ended with $code: $(cat "$work/said")"
    fi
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
    # The note states the newest glibc and libstdc++ symbol versions that
    # any of them needs.
    for library in GLIBC GLIBCXX; do
        newest=$(for module in $modules; do readelf -V "$top/$module"; done |
            sed -n "s/.*Name: ${library}_\([0-9.]*\).*/\1/p" | sort -u -V | tail -1)
        grep -q -F "${library}_$newest" "$top/INSTALL.txt" ||
            fail "INSTALL.txt does not say that the playground needs ${library}_$newest"
    done
    for program in "$top"/examples/*.rbs; do
        example=examples/$(basename "$program")
        (cd "$top" && env -i PATH=/usr/bin:/bin ./kaprel-host run "$example" >"$work/printed" 2>"$work/said") ||
            fail "$example did not run in the unpacked folder: $(cat "$work/said")"
        [ -s "$work/said" ] && fail "$example said: $(cat "$work/said")"
        [ -s "$work/printed" ] || fail "$example printed nothing"
    done
    [ -n "$(find "$top/out" -name 'surface-*.png')" ] || fail "surface.rbs wrote no picture into out/"
    ;;
esac

[ $status -eq 0 ] && echo "archive_test: all checks passed"
exit $status
