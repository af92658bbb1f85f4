#!/bin/sh
# ffprobe-check.sh FOLDER: ffprobe, which no one here wrote, reads the saved
# and the flattened movie file in FOLDER with the duration, time scales,
# number of tracks and track kinds their movie had (NAME.expected).
set -u
folder=$1
if ! command -v ffprobe >/dev/null 2>&1; then
    echo "FAIL: no ffprobe (scripts/ensure-deps installs Debian's ffmpeg)"
    exit 1
fi
status=0
for name in saved flattened; do
    movie=$folder/$name.mov
    expected=$folder/$name.expected
    if [ ! -f "$movie" ] || [ ! -f "$expected" ]; then
        echo "FAIL: $movie or $expected was not written"
        status=1
        continue
    fi
    got=$(ffprobe -v error -show_entries format=nb_streams,duration:stream=codec_type,time_base,duration \
        -of flat "$movie") || { echo "FAIL: ffprobe cannot read $movie"; status=1; continue; }
    got=$(printf '%s\n' "$got" | sort)
    want=$(sort "$expected")
    if [ "$got" != "$want" ]; then
        echo "FAIL: ffprobe reads $movie as"
        printf '%s\n' "$got"
        echo "instead of"
        printf '%s\n' "$want"
        status=1
    else
        echo "ok: $movie"
    fi
done
exit $status
