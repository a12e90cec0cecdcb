#!/usr/bin/env bash
# Builds tests/cross/exp_log_bits.cpp for Linux and, with mingw-w64, for
# Windows, runs the Windows one under Wine and checks that both wrote the same
# bytes: the engine's exp, log and pow give the same bits on both platforms.
# Needs g++-mingw-w64-x86-64-posix and wine64; takes about half a minute,
# most of it making a Wine prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
sources=(tests/cross/exp_log_bits.cpp src/numerics/exp_log.cpp src/numerics/exp_log_tables.cpp)
flags=(-std=c++20 -O2 -ffp-contract=off -fno-fast-math -Wall -Wextra -Isrc)

g++ "${flags[@]}" "${sources[@]}" -o "$work/bits"
x86_64-w64-mingw32-g++-posix "${flags[@]}" -static "${sources[@]}" -o "$work/bits.exe"

echo "Linux:"
"$work/bits" "$work/linux.bin"
echo "Windows (Wine):"
# Debian's wine64 package puts the 64-bit loader outside PATH.
wine="$(command -v wine64 || echo /usr/lib/wine/wine64)"
export WINEPREFIX="$work/wine" WINEDEBUG=-all
"$wine" wineboot --init >/dev/null 2>&1
"$wine" "$work/bits.exe" 'Z:'"$(echo "$work" | tr / '\\')"'\windows.bin' | tr -d '\r'

if cmp -s "$work/linux.bin" "$work/windows.bin"; then
  echo "same bits: $(stat -c %s "$work/linux.bin") bytes"
else
  echo "the two builds wrote different bits" >&2
  exit 1
fi
