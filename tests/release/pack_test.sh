#!/bin/sh
# pack_test.sh SOURCE WORK LIBRARY...: packs the built libraries as the
# release does and checks the archive: exactly the libraries, the reference
# with the pictures it shows and the note, unchanged, and a checksum that
# verifies. Also with a reference that shows pictures, a folder among the
# files, without zip, and twice over: the same files give the same bytes.
set -eu
source=$1 work=$2
shift 2
pack=$source/scripts/pack-release
status=0
# The time of a commit, as the release takes it.
SOURCE_DATE_EPOCH=1766016000
export SOURCE_DATE_EPOCH

fail() {
    echo "FAIL: $*" >&2
    status=1
}

# The files of an archive, without directory entries, sorted.
listing() {
    case $1 in
        *.zip) zip -sf "$1" | sed -n 's/^  //p' ;;
        *.tar.gz) tar -tzf "$1" ;;
    esac | grep -v '/$' | sort
}

# Unpacks ARCHIVE into DIR; a zip needs unzip, which a machine may lack.
unpack() {
    rm -rf "$2" && mkdir -p "$2"
    case $1 in
        *.zip) command -v unzip >/dev/null 2>&1 || return 1; unzip -q "$1" -d "$2" ;;
        *.tar.gz) tar -xzf "$1" -C "$2" ;;
    esac
}

# check ARCHIVE NAME REFERENCE NOTE LIBRARY...: the archive holds NAME/ with
# the libraries, reference.md, INSTALL.txt and the extra files given in
# $pictures (relative to the reference) and $extra (relative to NAME), each
# a copy of its source.
check() {
    archive=$1 name=$2 reference=$3 note=$4
    shift 4
    [ -f "$archive" ] || { fail "no archive $archive"; return; }
    (cd "$(dirname "$archive")" && sha256sum -c --quiet "$(basename "$archive").sha256") ||
        fail "the checksum of $archive does not verify"
    expected=$(
        for f in "$@"; do echo "$name/$(basename "$f")"; done
        echo "$name/reference.md"
        echo "$name/INSTALL.txt"
        for p in $pictures $extra; do echo "$name/$p"; done
    )
    expected=$(echo "$expected" | sort)
    actual=$(listing "$archive")
    [ "$actual" = "$expected" ] || fail "$archive holds
$actual
instead of
$expected"
    if ! unpack "$archive" "$work/unpacked"; then
        echo "pack_test: no unzip here, the contents of $archive are not compared"
        return
    fi
    for f in "$@"; do cmp -s "$f" "$work/unpacked/$name/$(basename "$f")" || fail "$(basename "$f") differs"; done
    cmp -s "$reference" "$work/unpacked/$name/reference.md" || fail "reference.md differs"
    cmp -s "$note" "$work/unpacked/$name/INSTALL.txt" || fail "INSTALL.txt differs"
    for p in $pictures; do
        cmp -s "$(dirname "$reference")/$p" "$work/unpacked/$name/$p" || fail "$p differs"
    done
}

# entries ARCHIVE: each entry's mode, owner, size, date and name, in the
# order stored.
entries() {
    case $1 in
        *.zip) unzip -Z -l "$1" | sed -n 's/^\([-d]r\)/\1/p' ;;
        *.tar.gz) tar -tvzf "$1" ;;
    esac
}

# same_twice [--tar] NAME FILE...: packing FILEs twice, the second time with
# other file times and another umask, gives the same archive, with no owner
# but 0, modes 644 and 755 only and every date the commit's.
same_twice() {
    option=""
    if [ "$1" = --tar ]; then option=--tar; shift; fi
    name=$1
    shift
    # shellcheck disable=SC2086  # $option is one word or none
    first=$("$pack" $option "$work/out" "$name" "$docs/INSTALL.txt" "$docs/reference.md" "$@")
    cp "$first" "$work/first"
    find "$docs" "$@" -exec touch -d '2001-02-03 04:05:06' {} +
    # shellcheck disable=SC2086
    second=$(umask 077 && "$pack" $option "$work/out" "$name" "$docs/INSTALL.txt" "$docs/reference.md" "$@")
    cmp -s "$work/first" "$second" || fail "$name: two packings of the same files differ"
    listed=$(entries "$second")
    stamp=$(LC_ALL=C TZ=UTC date -d "@$SOURCE_DATE_EPOCH" '+%Y-%m-%d %H:%M')
    zipstamp=$(LC_ALL=C TZ=UTC date -d "@$SOURCE_DATE_EPOCH" '+%y-%b-%d %H:%M')
    echo "$listed" | grep -v -e ' 0/0 ' -e ' unx ' | grep . && fail "$name: entries with an owner"
    case $second in
        *.zip) unzip -Z -v "$second" | grep -i 'UID' && fail "$name: entries with an owner" ;;
    esac
    echo "$listed" | grep -v -e "$stamp" -e "$zipstamp" | grep . && fail "$name: entries not dated $stamp"
    echo "$listed" | grep -v -e '^-rw-r--r-- ' -e '^-rwxr-xr-x ' -e '^drwxr-xr-x ' | grep . &&
        fail "$name: entries with other modes"
    return 0
}

rm -rf "$work" && mkdir -p "$work"
extra=""

# The real reference and note, with the built libraries.
pictures=$(grep -o -e '!\[[^]]*\]([^) ]*' -e '<img [^>]*src="[^"]*"' "$source/docs/reference.md" |
    sed -e 's/.*](//' -e 's/.*src="\([^"]*\)"/\1/' | sort -u || true)
archive=$("$pack" "$work/out" Kaprel-test "$source/docs/INSTALL-native.txt" "$source/docs/reference.md" "$@")
check "$archive" Kaprel-test "$source/docs/reference.md" "$source/docs/INSTALL-native.txt" "$@"

# A reference that shows pictures: the shown ones come along at their paths,
# one named only inside an HTML comment does not.
docs=$work/docs
mkdir -p "$docs/images"
printf 'png' >"$docs/images/planes.png"
printf 'png' >"$docs/images/histogram.png"
printf 'png' >"$docs/images/unused.png"
cat >"$docs/reference.md" <<'MD'
# Reference
![The planes](images/planes.png "planes")
<!-- a picture to come:
![Later](images/missing.png) -->
Text <!-- ![Not yet](images/unused.png) --> and <img alt="histogram" src="images/histogram.png">
MD
printf 'note\n' >"$docs/INSTALL.txt"
pictures="images/histogram.png images/planes.png"
archive=$("$pack" "$work/out" Kaprel-pictures "$docs/INSTALL.txt" "$docs/reference.md" "$1")
check "$archive" Kaprel-pictures "$docs/reference.md" "$docs/INSTALL.txt" "$1"

# A folder among the files comes with its contents, hidden files left out.
mkdir -p "$work/examples/inputs"
printf 'Print 1\n' >"$work/examples/one.rbs"
printf 'text' >"$work/examples/inputs/sample.txt"
printf '*.txt -text\n' >"$work/examples/.gitattributes"
extra="examples/one.rbs examples/inputs/sample.txt"
archive=$("$pack" "$work/out" Kaprel-folder "$docs/INSTALL.txt" "$docs/reference.md" "$1" "$work/examples")
check "$archive" Kaprel-folder "$docs/reference.md" "$docs/INSTALL.txt" "$1"
if [ -d "$work/unpacked" ]; then
    cmp -s "$work/examples/inputs/sample.txt" "$work/unpacked/Kaprel-folder/examples/inputs/sample.txt" ||
        fail "a file of a folder differs"
fi

# Packed twice, as a zip and as a .tar.gz, the same bytes.
same_twice Kaprel-again "$1" "$work/examples"
archive=$("$pack" --tar "$work/out" Kaprel-tar-asked "$docs/INSTALL.txt" "$docs/reference.md" "$1" "$work/examples")
case $archive in *.tar.gz) ;; *) fail "--tar gave $archive" ;; esac
check "$archive" Kaprel-tar-asked "$docs/reference.md" "$docs/INSTALL.txt" "$1"
same_twice --tar Kaprel-again-tar "$1" "$work/examples"
extra=""

# Without zip the same goes into a .tar.gz.
tools=$work/tools
mkdir -p "$tools"
for tool in sh awk grep sed cp mkdir rm dirname tar gzip sha256sum cat find sort chmod touch; do
    ln -sf "$(command -v "$tool")" "$tools/$tool"
done
archive=$(PATH=$tools "$pack" "$work/out" Kaprel-tar "$docs/INSTALL.txt" "$docs/reference.md" "$1")
case $archive in *.tar.gz) ;; *) fail "without zip the archive is $archive" ;; esac
check "$archive" Kaprel-tar "$docs/reference.md" "$docs/INSTALL.txt" "$1"

# A picture that the reference shows but that is missing stops the packing.
echo '![Gone](images/gone.png)' >>"$docs/reference.md"
if "$pack" "$work/out" Kaprel-gone "$docs/INSTALL.txt" "$docs/reference.md" "$1" 2>/dev/null; then
    fail "a missing picture was packed over"
fi
[ ! -e "$work/out/Kaprel-gone" ] || fail "a release was staged without its picture"

# So does a missing library.
if "$pack" "$work/out" Kaprel-nolib "$docs/INSTALL.txt" "$docs/reference.md" "$work/none.so" 2>/dev/null; then
    fail "a missing library was packed over"
fi

[ $status -eq 0 ] && echo "pack_test: all checks passed"
exit $status
