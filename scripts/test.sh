#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
# the Release build, the bits of the engine's exp and log in the Windows
# build under Wine, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the threaded tests under ThreadSanitizer, and a
# bounded run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"
# Half a minute a target keeps the whole command within 80 minutes on two
# cores; longer runs go through scripts/fuzz.sh directly.
fuzz_seconds="${POLYCHORIC_FUZZ_SECONDS:-30}"
root="$PWD"
# The tests that run work on worker threads or on the task pool.
threaded_numerics_tests='CellTableParallel*'
threaded_engine_tests='Analysis*:PosteriorDensityGrid*'
threaded_app_tests='WindowRun*:WholeRun*:Worker.*:MainWindow.EveryDialogOfARunIsAnsweredInTheOneEventLoop'
# Pairs side by side on the pool, each with its chains as pool tasks.
threaded_matrix_tests='MatrixRun.OneThreadAndSeveral*'

step() { printf '\n==== %s ====\n' "$*"; }

step "Release build and tests"
cmake --preset release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

step "Python package: built into a virtual environment, its tests"
scripts/test-python.sh build/polychoric-bayes

step "The matrix on a one-node Slurm cluster: 4 shards, one failing once, resubmitted and merged"
scripts/test-slurm.sh build/polychoric-bayes

step "R package: made from the tree, R CMD check with its tests"
scripts/test-r.sh build/polychoric-bayes

# Installing the package touches the machine's package database: only in CI,
# or when asked for with POLYCHORIC_CHECK_PACKAGE=1.
if [ -n "${CI:-}" ] || [ "${POLYCHORIC_CHECK_PACKAGE:-}" = 1 ]; then
  step "Debian package: install, start, remove"
  scripts/check-package.sh build
else
  step "Debian package check skipped (set POLYCHORIC_CHECK_PACKAGE=1 to run it)"
fi

step "Engine's exp, log and pow: the same bits in the Windows build under Wine"
scripts/exp-log-wine.sh

step "AddressSanitizer + UndefinedBehaviorSanitizer"
# The sanitizer and fuzz presets compile with -g1: line tables are all their
# reports need, and full debug information costs up to a third of the build.
cmake --preset asan-ubsan
cmake --build build-asan -j "$jobs"
# Debian's Qt and fontconfig keep caches alive until exit: leaks are not ours.
ASAN_OPTIONS=detect_leaks=0:halt_on_error=1:abort_on_error=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

step "ThreadSanitizer on the threaded tests"
# Against a oneTBB built with the sanitizer, so the pool's own hand-over of
# work between threads is checked too (built once, then taken from the cache).
POLYCHORIC_TSAN_TBB="$(scripts/build-tsan-tbb.sh "$jobs")"
export POLYCHORIC_TSAN_TBB
cmake --preset tsan
cmake --build build-tsan -j "$jobs" --target test_numerics test_sampler test_engine test_app test_matrix
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp"
(
  export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$root/build-tsan/xdg"
  build-tsan/test_numerics --gtest_filter="$threaded_numerics_tests"
  build-tsan/test_sampler
  build-tsan/test_engine --gtest_filter="$threaded_engine_tests"
  build-tsan/test_app --gtest_filter="$threaded_app_tests"
  build-tsan/test_matrix --gtest_filter="$threaded_matrix_tests"
)

if [ -d fuzz ] && [ -n "$(ls fuzz/*.cpp 2>/dev/null)" ]; then
  step "Fuzzing, ${fuzz_seconds} s per target"
  cmake --preset fuzz
  cmake --build build-fuzz -j "$jobs" --target polychoric_fuzzers
  scripts/fuzz.sh build-fuzz "$fuzz_seconds"
fi

# ---- Windows build under Wine (scripts/build-windows.sh, scripts/test-windows.sh) ----
# Cross-building Qt and the other libraries takes about 45 CPU-minutes the first
# time; after that they come from the machine's cache. Without the cache the
# step runs only where that first build is quick enough.
windows_blockers="$(scripts/build-windows.sh blockers)"
if [ -n "$windows_blockers" ]; then
  step "Windows build skipped: the program needs what is not cross-built yet"
  printf '  - %s\n' "${windows_blockers//$'\n'/$'\n'  - }"
elif scripts/build-windows.sh cached || [ "$jobs" -ge 8 ]; then
  step "Windows build, tested under Wine"
  windows_without="$(scripts/build-windows.sh without)"
  if [ -n "$windows_without" ]; then
    echo "  built without (not offered on Windows):"
    printf '  - %s\n' "${windows_without//$'\n'/$'\n'  - }"
  fi
  POLYCHORIC_WIN_JOBS="$jobs" scripts/build-windows.sh all
  scripts/test-windows.sh build
else
  step "Windows build skipped: no cached cross-built libraries and only $jobs cores (8 needed to build them here)"
fi

step "All tests passed"
