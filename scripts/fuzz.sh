#!/usr/bin/env bash
# Runs every fuzz_<name> executable in BUILD_DIR: first over the saved crash
# inputs in fuzz/regressions/<name>/, then for SECONDS seconds from a working
# copy of the seed corpus fuzz/corpus/<name>/ (the committed corpus is never
# changed). Prints the executions and the corpus size of each target and
# exits non-zero on a crash, naming the input that caused it.
set -uo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export QT_QPA_PLATFORM=offscreen
limits=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024 -max_len=65536)

shopt -s nullglob
# CMake puts them in the fuzz/ subfolder of the build.
targets=()
for exe in "$build"/fuzz_* "$build"/fuzz/fuzz_*; do
  [ -f "$exe" ] && [ -x "$exe" ] && targets+=("$exe")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz_* executables in $build" >&2
  exit 1
fi

status=0
summary=()
for exe in "${targets[@]}"; do
  name="$(basename "$exe")"
  name="${name#fuzz_}"
  log="$build/fuzz-$name.log"
  artifacts="$build/fuzz-artifacts/$name"
  mkdir -p "$artifacts"

  regressions=("$root/fuzz/regressions/$name"/*)
  if [ ${#regressions[@]} -gt 0 ]; then
    echo "== $name: ${#regressions[@]} regression inputs"
    if ! "$exe" "${limits[@]}" "${regressions[@]}" >"$log.regressions" 2>&1; then
      tail -n 40 "$log.regressions"
      echo "FAIL $name: a saved regression input fails again (log: $log.regressions)" >&2
      status=1
      continue
    fi
  fi

  corpus="$build/fuzz-corpus/$name"
  mkdir -p "$corpus"
  if [ -d "$root/fuzz/corpus/$name" ]; then
    cp -n "$root/fuzz/corpus/$name"/* "$corpus"/ 2>/dev/null || true
  fi
  echo "== $name: fuzzing for $seconds s"
  "$exe" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" >"$log" 2>&1
  rc=$?
  executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  files=("$corpus"/*)
  summary+=("$name: ${executions:-?} executions, corpus ${#files[@]} files")
  if [ $rc -ne 0 ]; then
    tail -n 60 "$log"
    crash="$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)"
    echo "FAIL $name (exit $rc): crashing input ${crash:-in $artifacts}" >&2
    echo "  reproduce: $exe ${crash:-<input>}" >&2
    echo "  after fixing, add it to fuzz/regressions/$name/ so it is checked on every run" >&2
    status=1
  fi
done

echo "== fuzzing summary"
printf '%s\n' "${summary[@]}"
exit $status
