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

# Every folder of src/ but the front ends and their pictures (app, cli,
# pictures, windows: Qt; of pictures only the plain problem header below),
# each file but the Qt ones, the other host's, the front ends' console,
# display and arguments, and the file readers (the package reads no file).
copy_tree() {
  local folder
  (cd "$root/src" && find . -mindepth 1 -type d | sed 's|^\./||' | sort) | while read -r folder; do
    case "$folder" in app|app/*|cli|cli/*|pictures|pictures/*|windows|windows/*) continue ;; esac
    mkdir -p "$pkg/src/core/$folder"
    for f in "$root/src/$folder"/*.h "$root/src/$folder"/*.cpp; do
      [ -e "$f" ] || continue
      case "$(basename "$f")" in
        qt_*|*_windows.*|console*|display_server*|program_arguments*) continue ;;
        csv_reader*|readstat_reader*|package_writer*|data_file*) [ "$folder" = import ] && continue ;;
        package_write_text*) [ "$folder" = texts ] && continue ;;  # the words of package_writer, left out above
      esac
      cp "$f" "$pkg/src/core/$folder/"
    done
  done
}
copy_tree
# The one pictures header texts words, plain C++ (the picture_problem.h edge
# of docs/architecture.md): the texts that name a picture's problem compile.
mkdir -p "$pkg/src/core/pictures"
cp "$root/src/pictures/picture_problem.h" "$pkg/src/core/pictures/"
if grep -rlE '^#include <Q' "$pkg/src/core" >/dev/null; then
  echo "make-r-package.sh: a copied file includes Qt:" >&2
  grep -rlE '^#include <Q' "$pkg/src/core" >&2
  exit 1
fi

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
