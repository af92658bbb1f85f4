#!/bin/sh
# check-exports.sh FILE: a deliverable exports REALPluginMain alone and, on
# Windows, imports nothing but system DLLs. Read from the file's own tables.
set -u
file=$1
status=0
case "$file" in
*.dll)
    dump=$(sh "$(dirname "$0")/pe-objdump.sh" "$file") || exit 1
    exports=$(printf '%s\n' "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
        sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p')
    imports=$(printf '%s\n' "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'a-z' 'A-Z')
    for dll in $imports; do
        case "$dll" in
        KERNEL32.DLL | USER32.DLL | GDI32.DLL | MSVCRT.DLL) ;;
        *) echo "FAIL: $file imports $dll"; status=1 ;;
        esac
    done
    ;;
*)
    exports=$(nm -D --defined-only "$file" | awk '{print $3}') || exit 1
    ;;
esac
if [ "$exports" != "REALPluginMain" ]; then
    echo "FAIL: $file exports:"; printf '%s\n' "$exports"
    status=1
fi
[ $status -eq 0 ] && echo "ok: $file exports REALPluginMain alone"
exit $status
