#!/bin/sh
# Peak memory (resident set, /usr/bin/time -v) and wall time of
# `matrix --model joint` on a simulated questionnaire of 40 five-point items
# by 300 cases (780 correlations), 50 warm-up and 2,500 kept sweeps a chain,
# for each program given, so that two builds are compared in one run on the
# same file and machine:
#
#   bench/joint_memory.sh OLD/polychoric-bayes build/polychoric-bayes
#
# The kept draws are 780 x 2,500 x 4 doubles, 62 MB: a run that holds them
# once stays near that, one that copies them into every pair's row holds
# them three times. The file is made by bench/simulated_survey.sh from a fixed seed.
set -eu

[ "$#" -ge 1 ] || { echo "usage: $0 PROGRAM [PROGRAM...]" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "$0: needs GNU time (apt-get install time)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$(dirname "$0")/simulated_survey.sh" 2027 300 40 > "$work/survey.csv"

for program in "$@"; do
    /usr/bin/time -v "$program" matrix "$work/survey.csv" --out "$work/out" --model joint --warmup 50 --sweeps 2500 \
        > /dev/null 2> "$work/time" || { cat "$work/time" >&2; exit 1; }
    kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time")
    echo "$program: peak $((kb / 1024)) MB, wall $wall"
done
