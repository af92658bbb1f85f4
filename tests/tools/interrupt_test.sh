#!/bin/sh
# interrupt_test.sh WORK COMMAND...: Ctrl-C (SIGINT; Wine gives it to a
# Windows program as the console's Ctrl-C) stops a program in an endless
# loop whose output goes to a file or to a pipe: what it printed is kept, a
# line says where it stopped, and the exit code is 5. COMMAND runs the tool
# (under Wine: the loader of the program's bitness, wine or wine64, so that
# the signal reaches the program itself and not a process that starts it).
set -u
work=$1; shift
mkdir -p "$work"
printf 'For i As Integer = 1 To 3\nPrint "line " & Str(i)\nNext\nWriteFile Arg(1), "x"\nDo\nLoop\n' >"$work/loop.rbs"
status=0
fail() { echo "FAIL ($how): $*"; status=1; }
for how in file pipe; do
    rm -f "$work/started" "$work/out" "$work/err" "$work/fifo"
    reader=
    if [ $how = file ]; then
        "$@" run "$work/loop.rbs" "$work/started" >"$work/out" 2>"$work/err" &
        pid=$!
    else
        mkfifo "$work/fifo"
        cat "$work/fifo" >"$work/out" &
        reader=$!
        "$@" run "$work/loop.rbs" "$work/started" >"$work/fifo" 2>"$work/err" &
        pid=$!
    fi
    # The program says when it is in its loop; a minute is far more than it
    # needs to get there.
    n=0
    while [ ! -f "$work/started" ] && [ $n -lt 1200 ]; do
        sleep 0.05
        n=$((n + 1))
    done
    [ -f "$work/started" ] || fail "the program never reached its loop"
    kill -INT $pid
    n=0
    while kill -0 $pid 2>/dev/null && [ $n -lt 1200 ]; do
        sleep 0.05
        n=$((n + 1))
    done
    kill -0 $pid 2>/dev/null && { fail "Ctrl-C did not stop the program"; kill -KILL $pid; }
    wait $pid
    code=$?
    [ -n "$reader" ] && wait $reader
    # Wine 8 on a loaded machine now and then dies of SIGSEGV itself as the
    # program's process ends (see cmake/wine-run); the output still tells.
    if [ $code -eq 139 ] && [ "${1##*/wine}" != "$1" ]; then
        echo "interrupt_test: Wine was killed by SIGSEGV as the program ended; its output is checked"
    elif [ $code -ne 5 ]; then
        fail "exit code $code, not 5"
    fi
    printf 'line 1\nline 2\nline 3\n' >"$work/expected"
    tr -d '\r' <"$work/out" | cmp -s - "$work/expected" || { fail "the output was not kept:"; cat -v "$work/out"; }
    tr -d '\r' <"$work/err" | grep -q -x -F "$work/loop.rbs:5:1: stopped: Ctrl-C stopped the program at line 5" ||
        { fail "no line says where it stopped:"; cat -v "$work/err"; }
done
[ $status -eq 0 ] && echo "ok: Ctrl-C keeps the output, to a file and to a pipe, and says where the program stopped"
exit $status
