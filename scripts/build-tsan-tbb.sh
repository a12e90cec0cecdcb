#!/usr/bin/env bash
# Builds Debian's oneTBB with ThreadSanitizer once and keeps it in a cache
# folder, so the ThreadSanitizer run sees the pool's own hand-over of work
# between threads instead of taking it on trust. Prints the install prefix.
#
#   scripts/build-tsan-tbb.sh [JOBS]
#
# The cache is reused while its stamp names the same source version and
# options; set POLYCHORIC_CACHE to keep it elsewhere than /var/cache.
set -euo pipefail
jobs="${1:-$(nproc)}"
cache="${POLYCHORIC_CACHE:-/var/cache/polychoric-bayes}"

version="$(dpkg-query -W -f='${Version}' libtbb-dev)"
options="TBB_SANITIZE=thread;TBB_TEST=OFF;RelWithDebInfo"
prefix="$cache/onetbb-${version//[^A-Za-z0-9.]/_}-tsan"
stamp="$prefix/.stamp"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version $options" ]; then
  echo "$prefix"
  exit 0
fi

# apt-get source needs a deb-src entry; make one from the machine's own list.
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  awk 'BEGIN { RS = ""; ORS = "\n\n" }
       /Suites: bookworm bookworm-updates/ { sub("Types: deb", "Types: deb-src"); print }' \
    /etc/apt/sources.list.d/debian.sources > /etc/apt/sources.list.d/polychoric-deb-src.sources
  apt-get update >&2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(
  cd "$work"
  apt-get source "onetbb=$version" >&2
  src="$(find . -maxdepth 1 -type d -name 'onetbb-*' | head -n 1)"
  cmake -S "$src" -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
    -DTBB_SANITIZE=thread -DTBB_TEST=OFF -DTBB_EXAMPLES=OFF -DTBB_STRICT=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" >&2
  cmake --build build -j "$jobs" >&2
  rm -rf "$prefix"
  cmake --install build >&2
)
echo "$version $options" > "$stamp"
echo "$prefix"
