#!/bin/sh
# check-imports.sh DLL LIST [FORBIDDEN...]: the DLL imports exactly the
# functions of LIST ("DLL function" a line, # for comments), none of the
# patterns of each FORBIDDEN file, and its PE header asks for no system
# newer than Windows XP (5.1; XP x64, 5.2, for a 64-bit DLL). Read from the
# file's own tables.
set -uf  # no file names from the patterns
file=$1 list=$2; shift 2
status=0
fail() { echo "FAIL: $*"; status=1; }

# "DLL function" lines, the DLL in capitals, sorted.
entries() { sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$1" | awk '{print toupper($1), $2}' | sort -u; }

dump=$(sh "$(dirname "$0")/pe-objdump.sh" "$file") || exit 1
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

# Windows XP loads an image that asks for version 5.1 or older; a 64-bit
# image is for XP x64 at the oldest, which is 5.2.
case $dump in
*"file format pei-x86-64"*) oldest="Windows XP x64's" newest_minor=2 ;;
*) oldest="Windows XP's" newest_minor=1 ;;
esac
for field in "OSystem operating-system" "Subsystem subsystem"; do
    set -- $field
    major=$(printf '%s\n' "$dump" | awk -v f="Major$1Version" '$1 == f {print $2}')
    minor=$(printf '%s\n' "$dump" | awk -v f="Minor$1Version" '$1 == f {print $2}')
    if [ -z "$major" ] || [ -z "$minor" ]; then
        fail "$name has no $2 version in its PE header"
    elif [ "$major" -gt 5 ] || { [ "$major" -eq 5 ] && [ "$minor" -gt $newest_minor ]; }; then
        fail "$name asks for $2 version $major.$minor, newer than $oldest 5.$newest_minor"
    fi
done

[ $status -eq 0 ] && echo "ok: $name imports the $(printf '%s\n' "$imported" | grep -c .) functions of ${list##*/}, none newer than ${oldest%\'s}"
exit $status
