#!/bin/sh
# Peak memory (resident set, /usr/bin/time -v) of the matrix command on a
# questionnaire of 1,000,000 cases by 10 items (a 20 MB CSV, answers 1..5),
# of one pair of 1,000,000 cases through `matrix` and through `analyse`, for
# each program given, so that two builds (before and after a change) are
# compared in one run on the same files and the same machine:
#
#   bench/matrix_memory.sh OLD/polychoric-bayes build/polychoric-bayes
#
# JOBS=N limits the matrix's threads (default: all cores). The files are
# made by bench/simulated_survey.sh from a fixed seed, so every run measures the same data.
set -eu

[ "$#" -ge 1 ] || { echo "usage: $0 PROGRAM [PROGRAM...]" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "$0: needs GNU time (apt-get install time)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=${JOBS:+--jobs $JOBS}

"$(dirname "$0")/simulated_survey.sh" 12345 1000000 10 > "$work/survey.csv"
cut -d, -f1,2 "$work/survey.csv" > "$work/pair.csv"
{ printf 'one pair\r\n/ categories\r\n5 5\r\n/ names\r\ncase q1 q2\r\n/ cases\r\n'
  awk -F, 'NR > 1 { printf "%d %s %s\r\n", NR - 1, $1, $2 }' "$work/survey.csv"
  printf '/\r\n'; } > "$work/pair.txt"

# Peak resident set in MB and wall time of one command.
measure() {
    /usr/bin/time -v "$@" > /dev/null 2> "$work/time" || { cat "$work/time" >&2; exit 1; }
    kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time")
    echo "$((kb / 1024)) MB, $wall"
}

n=0
for program in "$@"; do
    n=$((n + 1))
    echo "$n: $program"
    # shellcheck disable=SC2086
    echo "   matrix, 1,000,000 x 10: $(measure "$program" matrix "$work/survey.csv" --out "$work/s$n" --quiet $jobs)"
    # shellcheck disable=SC2086
    echo "   matrix, 1,000,000 x 2:  $(measure "$program" matrix "$work/pair.csv" --out "$work/p$n" --quiet $jobs)"
    echo "   analyse, 1,000,000:     $(measure "$program" analyse "$work/pair.txt" --report "$work/r$n.txt" --quiet)"
    if [ "$n" -gt 1 ]; then
        cmp -s "$work/s1-pairs.csv" "$work/s$n-pairs.csv" && cmp -s "$work/p1-pairs.csv" "$work/p$n-pairs.csv" \
            && cmp -s "$work/r1.txt" "$work/r$n.txt" && echo "   the same figures as 1" \
            || echo "   FIGURES DIFFER from 1"
    fi
done
