#!/usr/bin/env bash
# Builds the Windows program on Debian: cross-builds the libraries it needs
# once (kept in a cache folder on the machine) from Debian's own sources and,
# for those Debian serves no source of, from upstream's in shared/vendor beside
# the repository; cross-builds the program and its tests, gathers the program
# with its DLLs and makes a portable zip and an NSIS installer.
#
#   scripts/build-windows.sh [deps|program|package|all]   (default: all)
#
# blockers prints what keeps the program from being built for Windows (empty: nothing)
# without  prints the optional libraries the program is built without here
# cached   exit status 0 when the cached libraries are present, nothing built
# prefix   prints the cached libraries' folder
# deps     only the cached libraries (Qt Core/Gui/Widgets/Svg, oneTBB, GoogleTest, ReadStat, ...)
# program  deps + the program and the test executables in build-windows/
# package  program + build-windows/dist/polychoric-bayes-VERSION-win64.zip and -setup.exe
#
# POLYCHORIC_WIN_CACHE  cache root (default /var/cache/polychoric-bayes)
# POLYCHORIC_WIN_JOBS   parallel jobs (default: the number of cores)
# POLYCHORIC_WIN_VENDOR the upstream sources' folder (default: shared/vendor beside the repository)
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
root="$PWD"
what="${1:-all}"
jobs="${POLYCHORIC_WIN_JOBS:-$(nproc)}"
cache_root="${POLYCHORIC_WIN_CACHE:-/var/cache/polychoric-bayes}"
mingw=x86_64-w64-mingw32
qt_version=6.4.2

# The options decide what the cached Qt contains; their hash names the cache
# folder, so a changed option builds a new one beside the old.
qt_features=(
  -no-dbus -no-opengl -no-feature-vulkan -no-icu -no-openssl
  -no-feature-network -no-feature-sql -no-feature-printsupport
  -no-feature-concurrent -no-feature-tabletevent
  -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre
  -qt-doubleconversion
)
# Debian's cleaned qtbase tarball lacks the wintab headers: hence no tablet events.
options_hash="$( { echo "${qt_features[*]}"; cat cmake/mingw-w64-posix.cmake;
  echo tbb-static-off gtest-1; } | sha256sum | cut -c1-12)"
deps="$cache_root/win64-qt-$qt_version-$options_hash"
prefix="$deps/prefix"
toolchain="$deps/toolchain.cmake"
stamp="$deps/stamp"

log() { printf '[build-windows] %s\n' "$*"; }

# ---- upstream sources that Debian's archive serves none of -------------------
# Read from shared/vendor beside the repository (beside its main working tree
# for a git worktree), never copied into it; each file is checked against the
# SHA-256 here before it is unpacked.
declare -A vendor_file=(
  [qtsvg]=qtsvg-everywhere-src-$qt_version.tar.gz
  [win_iconv]=win-iconv-0.0.9.tar.gz
  [readstat]=readstat-1.1.8.tar.gz
)
declare -A vendor_sha256=(
  [qtsvg]=603dd64692978d60e3e5b3cd37c27bf95a2fce7e2b1a14248f555cbbd9a2d94b
  [win_iconv]=97f9e7a43bfce41c30f647ad9ebd0b25cf2d21334ced00202e8cc47114682b48
  [readstat]=57ed2b5b17d2c66d904cb0c7b0cc04ec0f732c6f383b4581e1e6b3b31cf37974
)
# In the order they are built: ReadStat needs win-iconv's iconv.
vendor_parts=(qtsvg win_iconv readstat)
vendor_dir() {
  local common d
  common="$(git rev-parse --path-format=absolute --git-common-dir 2>/dev/null || true)"
  for d in "${POLYCHORIC_WIN_VENDOR:-}" "$root/../shared/vendor" ${common:+"$(dirname "$common")/../shared/vendor"}; do
    if [ -n "$d" ] && [ -d "$d" ]; then
      (cd "$d" && pwd)
      return
    fi
  done
}
vendor="$(vendor_dir)"
# Whether part $1's tarball is there (ReadStat's: with win-iconv's).
vendor_present() {
  [ "$1" != readstat ] || vendor_present win_iconv || return 1
  [ -n "$vendor" ] && [ -f "$vendor/${vendor_file[$1]}" ]
}
# Unpacks part $1's upstream tarball into $2 and prints the unpacked top
# folder, once its SHA-256 is the one expected.
unpack_vendor() {
  local tarball="$vendor/${vendor_file[$1]}" dir="$2" sum top
  sum="$(sha256sum "$tarball" | cut -d' ' -f1)"
  if [ "$sum" != "${vendor_sha256[$1]}" ]; then
    echo "$tarball: its SHA-256 is $sum, not ${vendor_sha256[$1]}: not used" >&2
    return 1
  fi
  mkdir -p "$dir"
  top="$(tar -tzf "$tarball" | sed -n 1p | cut -d/ -f1)"
  tar -xzf "$tarball" -C "$dir"
  echo "$dir/$top"
}

# Each library has its own stamp, so a failure part-way keeps what was built;
# the stamp names the project's patches to that library's source
# (packaging/windows/PACKAGE-*.patch) and an upstream tarball's SHA-256, so a
# changed patch or tarball rebuilds that library alone.
patches_of() { ls packaging/windows/"$1"-*.patch 2>/dev/null || true; }
part_stamp() {
  local sum
  sum="$( { cat $(patches_of "$1") /dev/null; printf '%s' "${vendor_sha256[$1]:-}"; } | sha256sum | cut -c1-8)"
  echo "$deps/parts/$1-$sum"
}
part_done() { [ -f "$(part_stamp "$1")" ]; }

required_parts=(qtbase onetbb googletest cli11 nlohmann_json eigen boost_headers libcsv)
deps_present() {
  [ -f "$stamp" ] && grep -qx "qt $qt_version" "$stamp" || return 1
  local p
  for p in "${required_parts[@]}"; do
    part_done "$p" || return 1
  done
  for p in "${vendor_parts[@]}"; do
    vendor_present "$p" || continue
    part_done "$p" || return 1
  done
}

# A deb-src entry made from the machine's own apt source, main suite only.
ensure_deb_src() {
  if apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package:'; then
    return
  fi
  local src=/etc/apt/sources.list.d/debian.sources
  local out=/etc/apt/sources.list.d/polychoric-bayes-src.sources
  [ -f "$src" ] || { echo "no $src to copy a deb-src entry from" >&2; exit 1; }
  log "adding a deb-src entry ($out)"
  # First stanza only (the main archive); its first suite only.
  awk 'BEGIN{RS=""; ORS="\n\n"} NR==1' "$src" |
    sed -e 's/^Types:.*/Types: deb-src/' \
        -e 's/^\(Suites:[[:space:]]*[^[:space:]]*\).*/\1/' >"$out"
  apt-get -o DPkg::Lock::Timeout=600 update
}

# Unpacks Debian's original tarball of source package $1 into $2 and prints
# the unpacked top folder; fails when the archive does not give the source.
fetch_source() {
  local pkg="$1" dir="$2"
  mkdir -p "$dir"
  (cd "$dir" && apt-get source --download-only "$pkg" >&2)
  local tarball
  tarball="$(ls "$dir"/"${pkg}"_*.orig.tar.* | head -n1)"
  local top
  top="$(tar -tf "$tarball" | sed -n 1p | cut -d/ -f1)"
  tar -xf "$tarball" -C "$dir"
  echo "$dir/$top"
}

build_qtbase() {
  local src
  src="$(fetch_source qt6-base "$work/src")"
  mkdir -p "$work/qtbase"
  (
    cd "$work/qtbase"
    "$src/configure" -prefix "$prefix" -release -opensource -confirm-license \
      -xplatform win32-g++ -qt-host-path /usr -nomake examples -nomake tests \
      "${qt_features[@]}" \
      -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >configure.log
    cmake --build . --parallel "$jobs"
    cmake --install . >/dev/null
  )
}

# The CMake project in folder $1, built in $work/$2 with toolchain $3 into the
# prefix; the rest are its options.
build_cmake_project() {
  local src="$1" name="$2" chain="$3"
  shift 3
  cmake -S "$src" -B "$work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$chain" -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$work/$name.log"
  cmake --build "$work/$name" --parallel "$jobs"
  cmake --install "$work/$name" >/dev/null
}

# A CMake project from Debian source package $1, patched with the project's
# patches to it; the rest as for build_cmake_project.
build_cmake_source() {
  local pkg="$1"
  shift
  local src p
  src="$(fetch_source "$pkg" "$work/src")"
  for p in $(patches_of "$pkg"); do
    patch -d "$src" -p1 --forward <"$p" >/dev/null
  done
  build_cmake_project "$src" "$pkg" "$@"
}

build_qtsvg() {
  local src
  src="$(unpack_vendor qtsvg "$work/src")"
  build_cmake_project "$src" qtsvg "$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
}

# win-iconv is one C file over the Windows code-page functions, for ReadStat alone.
build_win_iconv() {
  local src
  src="$(unpack_vendor win_iconv "$work/src")"
  build_one_c_file "$src" win_iconv.c libiconv.a iconv.h
}

# ReadStat's library sources, as its Makefile.am lists them (the archive has
# no generated configure), with the .zsav ones that need zlib.
readstat_sources=(
  CKHashTable.c readstat_bits.c readstat_convert.c readstat_error.c readstat_io_unistd.c
  readstat_malloc.c readstat_metadata.c readstat_parser.c readstat_value.c readstat_variable.c
  readstat_writer.c
  sas/ieee.c sas/readstat_sas.c sas/readstat_sas7bcat_read.c sas/readstat_sas7bcat_write.c
  sas/readstat_sas7bdat_read.c sas/readstat_sas7bdat_write.c sas/readstat_sas_rle.c
  sas/readstat_xport.c sas/readstat_xport_read.c sas/readstat_xport_write.c
  sas/readstat_xport_parse_format.c
  spss/readstat_por.c spss/readstat_por_parse.c spss/readstat_por_read.c spss/readstat_por_write.c
  spss/readstat_sav.c spss/readstat_sav_compress.c spss/readstat_sav_parse.c
  spss/readstat_sav_parse_timestamp.c spss/readstat_sav_read.c spss/readstat_sav_write.c
  spss/readstat_spss.c spss/readstat_spss_parse.c
  stata/readstat_dta.c stata/readstat_dta_parse_timestamp.c stata/readstat_dta_read.c
  stata/readstat_dta_write.c
  txt/commands_util.c txt/readstat_copy.c txt/readstat_sas_commands_read.c
  txt/readstat_spss_commands_read.c txt/readstat_schema.c txt/readstat_stata_dictionary_read.c
  txt/readstat_txt_read.c
  spss/readstat_zsav_compress.c spss/readstat_zsav_read.c spss/readstat_zsav_write.c
)

# ReadStat as a DLL (as Debian ships it), with win-iconv and Debian's zlib for
# Windows (libz-mingw-w64-dev) inside it, so that the program links ReadStat alone.
build_readstat() {
  local src
  src="$(unpack_vendor readstat "$work/src")"
  [ -f "/usr/$mingw/include/zlib.h" ] || { echo "no zlib for Windows: install libz-mingw-w64-dev" >&2; return 1; }
  mkdir -p "$work/readstat"
  # win-iconv takes its input as const char**.
  printf '%s\n' "${readstat_sources[@]}" |
    xargs -P "$jobs" -I{} sh -c '"$0" -O2 -std=c99 -ffp-contract=off -DHAVE_ZLIB=1 -DICONV_CONST=const \
      -I"$1" -c "$2/src/{}" -o "$3/$(echo {} | tr / _).o"' \
      "$mingw-gcc-posix" "$prefix/include" "$src" "$work/readstat"
  mkdir -p "$prefix/bin" "$prefix/share/doc/readstat"
  "$mingw-gcc-posix" -shared -o "$prefix/bin/libreadstat.dll" \
    -Wl,--out-implib,"$prefix/lib/libreadstat.dll.a" -Wl,--exclude-libs,ALL \
    "$work"/readstat/*.o "$prefix/lib/libiconv.a" "/usr/$mingw/lib/libz.a"
  cp "$src/src/readstat.h" "$prefix/include/"
  cp "$src/LICENSE" "$prefix/share/doc/readstat/LICENSE"
}

build_onetbb() {
  build_cmake_source onetbb "$toolchain" -DTBB_TEST=OFF -DTBB_EXAMPLES=OFF -DTBB_STRICT=OFF \
    -DTBBMALLOC_BUILD=OFF -DCMAKE_CXX_FLAGS="-ffp-contract=off"
}

build_googletest() {
  build_cmake_source googletest "$toolchain" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
}

# Header-only libraries, installed from their sources with their own CMake
# files, so the cross build finds them in the prefix and never the host's
# /usr/include (whose C library headers are Linux's).
build_cli11() {
  build_cmake_source cli11 "$toolchain" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF \
    -DCLI11_BUILD_DOCS=OFF -DCLI11_PRECOMPILED=OFF
}

build_nlohmann_json() {
  build_cmake_source nlohmann-json3 "$toolchain" -DJSON_BuildTests=OFF
}

build_eigen() {
  build_cmake_source eigen3 "$toolchain" -DBUILD_TESTING=OFF -DEIGEN_BUILD_DOC=OFF \
    -DEIGEN_BUILD_PKGCONFIG=OFF
}

# Boost.Math and the other headers only; CMake's FindBoost finds them by
# Boost_INCLUDE_DIR (see the program's configure below).
build_boost_headers() {
  mkdir -p "$work/src" && (cd "$work/src" && apt-get source --download-only boost1.81 >&2)
  local tarball top
  tarball="$(ls "$work"/src/boost1.81_*.orig.tar.* | head -n1)"
  top="$(tar -tf "$tarball" | sed -n 1p | cut -d/ -f1)"
  # Debian's tarball is Boost's modular tree: each library's headers are in
  # libs/NAME/include (libs/numeric/NAME/include); merged they are boost/.
  tar -xf "$tarball" -C "$work/src" --wildcards "$top/libs/*/include/*"
  rm -rf "$prefix/include/boost"
  mkdir -p "$prefix/include"
  find "$work/src/$top/libs" -type d -path '*/include/boost' -prune \
    -exec cp -r {} "$prefix/include/" \;
  [ -f "$prefix/include/boost/math/distributions/normal.hpp" ]
}

# A library of one C file in folder $1 ($2), compiled and archived directly
# as $3, with its header $4.
build_one_c_file() {
  local src="$1" file="$2" lib="$3" header="$4"
  "$mingw-gcc-posix" -O2 -c "$src/$file" -o "$work/${file%.c}.o"
  "$mingw-ar" rcs "$prefix/lib/$lib" "$work/${file%.c}.o"
  cp "$src/$header" "$prefix/include/"
}

# libcsv is one C file.
build_libcsv() {
  local src
  src="$(fetch_source libcsv "$work/src")"
  build_one_c_file "$src" libcsv.c libcsv.a csv.h
}

# Builds one library unless its stamp is there.
build_part() {
  local name="$1"
  part_done "$name" && return 0
  log "$name"
  local start=$SECONDS
  # In the background so that errexit holds inside (an if or || would switch it off).
  local rc=0
  "build_$name" &
  wait $! || rc=$?
  if [ "$rc" = 0 ]; then
    mkdir -p "$deps/parts"
    echo "built in $((SECONDS - start)) s" >"$(part_stamp "$name")"
    log "$name built in $((SECONDS - start)) s"
  else
    exit 1
  fi
}

build_deps() {
  if deps_present; then
    log "cached libraries present: $deps"
    return
  fi
  ensure_deb_src
  work="$deps.work"
  rm -rf "$work"
  mkdir -p "$work" "$deps"
  # Qt's installed toolchain file points back to this one: keep it in the cache.
  cp cmake/mingw-w64-posix.cmake "$toolchain"
  local start=$SECONDS
  local p
  for p in "${required_parts[@]}"; do
    build_part "$p"
  done
  # Without the upstream sources the program is built without what they give.
  [ -n "$vendor" ] || log "no shared/vendor beside the repository: building without QtSvg and ReadStat"
  for p in "${vendor_parts[@]}"; do
    if vendor_present "$p"; then
      build_part "$p"
    elif [ -n "$vendor" ]; then
      log "no $vendor/${vendor_file[$p]}: building without it"
    fi
  done
  rm -rf "$work"
  printf 'qt %s\noptions %s\n' "$qt_version" "$options_hash" >"$stamp"
  log "cached libraries ready in $((SECONDS - start)) s: $deps"
}

# What the program needs that this script cannot cross-build yet (empty: the
# program builds). The optional libraries are only listed by "without".
blockers() {
  :
}
# What the Windows program is built without, and so does not offer (empty:
# nothing). Its tests lack MPFR, whose correctly rounded exp and log the Linux
# build checks its own against; scripts/exp-log-wine.sh checks the Windows
# build's bits against the Linux build's instead.
without() {
  vendor_present qtsvg ||
    echo "QtSvg: no SVG pictures (no ${vendor_file[qtsvg]} in shared/vendor beside the repository)"
  vendor_present readstat ||
    echo "ReadStat: no SPSS or Stata files, CSV and TSV only (no ${vendor_file[readstat]} and ${vendor_file[win_iconv]} in shared/vendor beside the repository)"
  return 0
}
if [ "$what" = without ]; then
  without
  exit 0
fi
if [ "$what" = blockers ]; then
  blockers
  exit 0
fi

# "cached": whether the libraries are there (exit status only), for the test command.
if [ "$what" = cached ]; then
  deps_present
  exit
fi
# "prefix": where the cached libraries are, for the tests under Wine.
if [ "$what" = prefix ]; then
  echo "$prefix"
  exit
fi
build_deps
[ "$what" = deps ] && exit 0
if [ "${POLYCHORIC_WIN_IGNORE_BLOCKERS:-}" != 1 ] && [ -n "$(blockers)" ]; then
  echo "The program cannot be built for Windows yet:" >&2
  blockers | sed 's/^/  - /' >&2
  exit 2
fi

# ---- the program and its test executables ------------------------------------
build="$root/build-windows"
version="$(sed -n 's/^project(polychoric_bayes VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
log "polychoric-bayes $version for Windows in $build"
mkdir -p "$build"
# What the upstream sources give is built in exactly when they are at hand,
# whatever an earlier build left in the shared cache.
on_if_vendored() { vendor_present "$1" && echo ON || echo OFF; }
without | while read -r line; do log "building without $line"; done
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPOLYCHORIC_WITH_SVG="$(on_if_vendored qtsvg)" -DPOLYCHORIC_WITH_READSTAT="$(on_if_vendored readstat)" \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DCMAKE_PREFIX_PATH="$prefix" -DPOLYCHORIC_BUILD_BENCH=OFF \
  -DBoost_NO_BOOST_CMAKE=ON -DBoost_INCLUDE_DIR="$prefix/include" >"$build/cmake-configure.log" \
  || { cat "$build/cmake-configure.log" >&2; exit 1; }
cmake --build "$build" --parallel "$jobs"
[ "$what" = program ] && exit 0

# ---- the folder a Windows user gets --------------------------------------------
name="polychoric-bayes-$version-win64"
dist="$build/$name"
log "gathering $dist"
rm -rf "$dist"
mkdir -p "$dist/platforms" "$dist/styles" "$dist/fonts" "$dist/examples"
cp "$build/polychoric-bayes.exe" "$dist/"
[ -f "$build/polychoric-bayes-cli.exe" ] && cp "$build/polychoric-bayes-cli.exe" "$dist/"
cp "$prefix/plugins/platforms/qwindows.dll" "$dist/platforms/"
# The command line draws its --picture on Qt's offscreen platform, display or not.
cp "$prefix/plugins/platforms/qoffscreen.dll" "$dist/platforms/"
cp "$prefix/plugins/styles/qwindowsvistastyle.dll" "$dist/styles/"
# Windows without its Japanese fonts falls back to IPAGothic (see qt_fonts_windows.cpp).
cp /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf "$dist/fonts/"
cp /usr/share/doc/fonts-ipafont-gothic/copyright "$dist/fonts/IPA-Font-License.txt"
# ReadStat's MIT licence asks that its notice go with every copy.
if [ -f "$prefix/share/doc/readstat/LICENSE" ]; then
  cp "$prefix/share/doc/readstat/LICENSE" "$dist/ReadStat-LICENSE.txt"
fi
find examples -maxdepth 1 -type f \( -name "*.txt" -o -name "*.csv" -o -name "*.sav" -o -name "*.dta" -o -name README.md \) \
  -exec cp {} "$dist/examples/" \;
cp README.md "$dist/README.md"
cp docs/guide.en.md docs/guide.ja.md "$dist/" 2>/dev/null || true

# Every DLL the executables and plugins import, found by reading their import
# tables: there is no windeployqt for this Qt.
dll_dirs=("$prefix/bin" "$(dirname "$($mingw-gcc-posix -print-libgcc-file-name)")" "/usr/$mingw/lib")
pending=("$dist"/*.exe "$dist"/platforms/*.dll "$dist"/styles/*.dll)
while [ ${#pending[@]} -gt 0 ]; do
  file="${pending[0]}"
  pending=("${pending[@]:1}")
  for dll in $($mingw-objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
    [ -e "$dist/$dll" ] && continue
    for d in "${dll_dirs[@]}"; do
      if [ -f "$d/$dll" ]; then
        cp "$d/$dll" "$dist/"
        pending+=("$dist/$dll")
        break
      fi
    done
  done
done
find "$dist" \( -name '*.exe' -o -name '*.dll' \) -exec $mingw-strip --strip-unneeded {} +

log "zip"
mkdir -p "$build/dist"
rm -f "$build/dist/$name.zip"
(cd "$build" && zip -qr9 "$build/dist/$name.zip" "$name")

log "installer"
# The uninstaller removes exactly these files, then the folders left empty.
filelist="$build/uninstall-files.nsh"
(cd "$dist" && {
  find . -type f | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
  find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
}) >"$filelist"
makensis -V2 -DVERSION="$version" -DSOURCE="$dist" -DFILELIST="$filelist" \
  -DOUTFILE="$build/dist/polychoric-bayes-$version-setup.exe" packaging/windows/installer.nsi
log "done: build-windows/dist/$name.zip, dist/polychoric-bayes-$version-setup.exe"
