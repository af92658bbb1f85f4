#!/bin/sh
# pe-objdump.sh FILE: `objdump -p` of a Windows image by the binutils of its
# own machine, read from its COFF header (i686's objdump reads no 64-bit
# image). The first line names the format: pei-i386 or pei-x86-64.
set -u
header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ') || exit 1
machine=$(od -An -tx2 -j$((header + 4)) -N2 "$1" | tr -d ' ') || exit 1
case $machine in
014c) prefix=i686 ;;
8664) prefix=x86_64 ;;
*) echo "pe-objdump.sh: $1 is no image for i386 or x86-64 (machine ${machine:-unknown})" >&2; exit 1 ;;
esac
exec "$prefix-w64-mingw32-objdump" -p "$1"
