#!/usr/bin/env bash
# Makes the R source package polychoricbayes from the tree: r/polychoricbayes
# with the engine's sources copied under its src/core (an R source package
# cannot reach files outside its folder), its Makevars listing them, and the
# shipped bfi subset for its examples. Nothing of Qt is copied.
#   scripts/make-r-package.sh [OUT]   (default build-r) -> OUT/polychoricbayes_VERSION.tar.gz
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
out="$(mkdir -p "${1:-build-r}" && cd "${1:-build-r}" && pwd)"
version="$(sed -n 's/^project(polychoric_bayes VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
pkg="$out/polychoricbayes"
rm -rf "$pkg"
cp -r r/polychoricbayes "$pkg"
sed -i "s/^Version: .*/Version: $version/" "$pkg/DESCRIPTION"

# The Qt-free folders the bindings need; per folder, the files left out: the
# Qt ones, the other host's, and the file readers (the package reads no file).
copy() {  # folder, then name patterns to leave out
  local folder="$1"; shift
  mkdir -p "$pkg/src/core/$folder"
  for f in "$root/src/$folder"/*.h "$root/src/$folder"/*.cpp; do
    [ -e "$f" ] || continue
    local name; name="$(basename "$f")"
    local skip=0
    for pattern in qt_ _windows "$@"; do
      case "$name" in *"$pattern"*) skip=1 ;; esac
    done
    [ "$skip" = 1 ] || cp "$f" "$pkg/src/core/$folder/"
  done
}
copy numerics
copy random
copy sampler
# The console, the display and the arguments are the front ends' business.
copy platform console display_server program_arguments
copy engine/diagnostics
copy engine
copy engine/matrix
copy import csv_reader readstat_reader package_writer data_file
copy texts
copy bindings

mkdir -p "$pkg/inst/extdata"
cp examples/bfi_agreeableness_conscientiousness.csv examples/bfi_agreeableness_conscientiousness.LICENSE.txt \
  "$pkg/inst/extdata/"

objects="$(cd "$pkg/src" && find core -name '*.cpp' | sort | sed 's/\.cpp$/.o/' | tr '\n' ' ')"
# configure (r/polychoricbayes/configure) puts the floating-point flags in
# after it has checked that the compiler takes them.
cat > "$pkg/src/Makevars.in" <<MAKEVARS
# Written by scripts/make-r-package.sh; configure makes Makevars of it. The
# engine's results follow the written order of floating-point operations: no
# fused multiply-add, never fast-math (inst/NOTES says why these flags stay).
CXX_STD = CXX20
PKG_CPPFLAGS = -Icore -I/usr/include/eigen3 -DPOLYCHORIC_VERSION='"$version"'
PKG_CXXFLAGS = @FLOATING_POINT_FLAGS@
PKG_LIBS = -ltbb
OBJECTS = RcppExports.o engine_calls.o json_to_r.o $objects
MAKEVARS

Rscript -e "Rcpp::compileAttributes('$pkg')" >/dev/null
cd "$out"
rm -f polychoricbayes_*.tar.gz
R CMD build --no-build-vignettes polychoricbayes >/dev/null
echo "$out/polychoricbayes_$version.tar.gz"
