#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
# the Release build, the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the threaded tests under ThreadSanitizer, and a
# bounded run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs="$(nproc)"
fuzz_seconds="${POLYCHORIC_FUZZ_SECONDS:-60}"
root="$PWD"
# The tests that run chains on worker threads.
threaded_app_tests='Estimation*'

step() { printf '\n==== %s ====\n' "$*"; }

step "Release build and tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

step "Debian package: install, start, remove"
scripts/check-package.sh build

step "AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPOLYCHORIC_SANITIZE=address,undefined -DPOLYCHORIC_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
# Debian's Qt and fontconfig keep caches alive until exit: leaks are not ours.
ASAN_OPTIONS=detect_leaks=0:halt_on_error=1:abort_on_error=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

step "ThreadSanitizer on the threaded tests"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPOLYCHORIC_SANITIZE=thread -DPOLYCHORIC_BUILD_BENCH=OFF
cmake --build build-tsan -j "$jobs" --target test_sampler test_engine test_app
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/tsan.supp"
(
  export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$root/build-tsan/xdg"
  build-tsan/test_sampler
  build-tsan/test_engine --gtest_filter='Analysis.*'
  build-tsan/test_app --gtest_filter="$threaded_app_tests"
)

if [ -d fuzz ] && [ -n "$(ls fuzz/*.cpp 2>/dev/null)" ]; then
  step "Fuzzing, ${fuzz_seconds} s per target"
  cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DPOLYCHORIC_BUILD_FUZZ=ON \
    -DPOLYCHORIC_BUILD_BENCH=OFF
  cmake --build build-fuzz -j "$jobs" --target polychoric_fuzzers
  scripts/fuzz.sh build-fuzz "$fuzz_seconds"
fi

step "All tests passed"
