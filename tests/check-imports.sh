#!/bin/sh
# check-imports.sh DLL LIST [FORBIDDEN...]: the DLL imports exactly the
# functions of LIST ("DLL function" a line, # for comments), none of the
# patterns of each FORBIDDEN file, and its PE header asks for no system
# newer than Windows XP (5.1). Read from the file's own tables.
set -uf  # no file names from the patterns
file=$1 list=$2; shift 2
status=0
fail() { echo "FAIL: $*"; status=1; }

# "DLL function" lines, the DLL in capitals, sorted.
entries() { sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$1" | awk '{print toupper($1), $2}' | sort -u; }

dump=$(i686-w64-mingw32-objdump -p "$file") || exit 1
imported=$(printf '%s\n' "$dump" |
    awk '/^\tDLL Name:/ {dll = toupper($3); next} dll && /^\t[0-9a-f]+\t/ {print dll, $NF} /^$/ {dll = ""}' | sort -u)
listed=$(entries "$list") || exit 1
name=${file##*/}

work=$(mktemp -d) || exit 1
printf '%s\n' "$imported" >"$work/imported"
printf '%s\n' "$listed" >"$work/listed"
added=$(comm -23 "$work/imported" "$work/listed")
gone=$(comm -13 "$work/imported" "$work/listed")
rm -rf "$work"
printf '%s\n' "$added" | while read -r dll function; do
    [ -n "$dll" ] && echo "FAIL: $name imports $function from $dll, which ${list##*/} does not list"
done
printf '%s\n' "$gone" | while read -r dll function; do
    [ -n "$dll" ] && echo "FAIL: ${list##*/} lists $function from $dll, which $name no longer imports"
done
[ -n "$added$gone" ] && status=1

for forbidden in "$@"; do
    patterns=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$forbidden") || exit 1
    hits=$(printf '%s\n' "$imported" | while read -r dll function; do
        for pattern in $patterns; do
            case "$function" in $pattern) echo "FAIL: $name imports $function from $dll, which ${forbidden##*/} names ($pattern)"; break ;; esac
        done
    done)
    [ -n "$hits" ] && { printf '%s\n' "$hits"; status=1; }
done

# Windows XP loads an image that asks for version 5.1 or older.
for field in "OSystem operating-system" "Subsystem subsystem"; do
    set -- $field
    major=$(printf '%s\n' "$dump" | awk -v f="Major$1Version" '$1 == f {print $2}')
    minor=$(printf '%s\n' "$dump" | awk -v f="Minor$1Version" '$1 == f {print $2}')
    if [ -z "$major" ] || [ -z "$minor" ]; then
        fail "$name has no $2 version in its PE header"
    elif [ "$major" -gt 5 ] || { [ "$major" -eq 5 ] && [ "$minor" -gt 1 ]; }; then
        fail "$name asks for $2 version $major.$minor, newer than Windows XP's 5.1"
    fi
done

[ $status -eq 0 ] && echo "ok: $name imports the $(printf '%s\n' "$imported" | grep -c .) functions of ${list##*/}, none newer than Windows XP"
exit $status
