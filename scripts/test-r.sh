#!/usr/bin/env bash
# Makes the R source package from the tree and checks it as R users' tools
# do: R CMD check --no-manual, which installs it, runs its examples and its
# testthat tests (their bit comparisons against the program given). Fails
# on any error or warning; the notes are printed (inst/NOTES explains the
# one about the floating-point flags).
#   scripts/test-r.sh [path/to/polychoric-bayes]
set -euo pipefail
cd "$(dirname "$0")/.."
program="$(realpath "${1:-build/polychoric-bayes}")"
# R CMD INSTALL compiles one file at a time unless make is told otherwise.
export MAKEFLAGS="${MAKEFLAGS:--j$(nproc)}"
tarball="$(scripts/make-r-package.sh build-r)"
cd build-r
rm -rf polychoricbayes.Rcheck
status=0
# Installed without debugging information, as CRAN's machines install
# packages (with it the library is 31 MB, which the check notes).
POLYCHORIC_PROGRAM="$program" _R_CHECK_FORCE_SUGGESTS_=false _R_SHLIB_STRIP_=true R_STRIP_SHARED_LIB="strip --strip-debug" \
  R CMD check --no-manual --no-build-vignettes "$tarball" > check.log 2>&1 || status=$?
cat check.log
if [ "$status" -ne 0 ] || grep -qE '^\* checking .* \.\.\. (WARNING|ERROR)' check.log \
   || grep -qE 'Status: .*(WARNING|ERROR)' check.log; then
  echo "R CMD check found an error or a warning (build-r/check.log)" >&2
  exit 1
fi
