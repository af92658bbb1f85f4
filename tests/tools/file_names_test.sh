#!/bin/sh
# file_names_test.sh SOURCE BUILD WORK: the Windows tool under Wine, in a
# UTF-8 locale and in Japanese ones (code page 932: ja_JP.UTF-8 and
# ja_JP.SJIS, made here with localedef when the system has none), runs a
# program named in Japanese that writes, reads and finds files named in
# Japanese, with accents and with an emoji; the files are on the disk under
# those names, and messages name them as they are written, in a file and on
# a console.
set -u
source=$1 build=$2 work=$3
tool=$build/bin/kaprel-host.exe
rm -rf "$work"
mkdir -p "$work/locales"
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all
locales=C.UTF-8
if command -v localedef >/dev/null; then
    # Shift-JIS is no superset of ASCII, which localedef warns of.
    for made in ja_JP.UTF-8:UTF-8 ja_JP.SJIS:SHIFT_JIS; do
        localedef -c -i ja_JP -f "${made#*:}" "$work/locales/${made%%:*}" >/dev/null 2>&1
        [ -d "$work/locales/${made%%:*}" ] && locales="$locales ${made%%:*}"
    done
fi
case $locales in *ja_JP*) ;; *) echo "file_names_test: no Japanese locale to make; the UTF-8 one alone" ;; esac
status=0
fail() { echo "FAIL ($locale): $*"; status=1; }
for locale in $locales; do
    folder="$work/$locale/名前 café"
    mkdir -p "$folder"
    program=$folder/テスト-ü😀.rbs
    cat >"$program" <<'PROGRAM'
Dim folder As String = Arg(1) & "/"
WriteFile folder & "日本.txt", "日本"
Print ReadFile(folder & "日本.txt")
Dim p As New Picture(3, 2)
SavePicture p, folder & "café-out.png"
Print LoadPicture(folder & "café-out.png").Width
SavePicture p, folder & "写真😀.bmp"
Dim f As FolderItem = GetFolderItem(folder & "写真😀.bmp")
Print f.Exists & " " & f.Length
Print ReadFile(folder & "無い.txt")
PROGRAM
    LOCPATH=$work/locales LC_ALL=$locale wine "$tool" run "$program" "$folder" >"$work/out" 2>"$work/err"
    code=$?
    [ $code -eq 1 ] || [ $code -eq 139 ] || fail "exit code $code, not 1"
    printf '日本\n3\nTrue 78\n' >"$work/expected"
    tr -d '\r' <"$work/out" | cmp -s - "$work/expected" || { fail "the program printed:"; cat -v "$work/out"; }
    tr -d '\r' <"$work/err" | grep -q -x -F "$program:10:7: run-time error: cannot read the file $folder/無い.txt: No such file or directory" ||
        { fail "the message does not name the files as written:"; cat "$work/err"; }
    for name in 日本.txt café-out.png 写真😀.bmp; do
        [ -f "$folder/$name" ] || { fail "no file $name:"; ls "$folder"; }
    done
    # On a console (Wine's, on the terminal script gives it) as well, wide
    # enough for the message on one line. (Wine's console shows a character
    # beyond 16 bits, the emoji, as U+FFFD.)
    if command -v script >/dev/null; then
        LOCPATH=$work/locales LC_ALL=$locale script -q -c "stty cols 500; wine '$tool' run '$program' '$folder'" \
            /dev/null </dev/null >"$work/shown" 2>&1
        grep -q -F ":10:7: run-time error: cannot read the file $folder/無い.txt" "$work/shown" ||
            { fail "the console does not name the file as written:"; cat -v "$work/shown"; }
    fi
done
[ $status -eq 0 ] && echo "ok: files named in any language, in $locales"
exit $status
