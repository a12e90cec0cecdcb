#!/bin/sh
# Writes to standard output a questionnaire CSV of CASES cases by ITEMS
# five-point items (q1, q2, ...; answers 1..5), each case a common level and
# a noise of -1, 0 or 1 per item, from a linear congruential generator seeded
# with SEED, so that every run of a benchmark measures the same file:
#
#   bench/simulated_survey.sh SEED CASES ITEMS > survey.csv
set -eu
[ "$#" -eq 3 ] || { echo "usage: $0 SEED CASES ITEMS" >&2; exit 2; }
awk -v s="$1" -v n="$2" -v k="$3" 'BEGIN {
  for (i = 0; i < k; ++i) printf "%sq%d", (i ? "," : ""), i + 1; printf "\n";
  for (r = 0; r < n; ++r) {
    s = (s * 1103515245 + 12345) % 2147483648; base = int(s / 65536) % 5;
    line = "";
    for (i = 0; i < k; ++i) {
      s = (s * 1103515245 + 12345) % 2147483648; noise = int(s / 65536) % 3 - 1;
      v = base + noise; if (v < 0) v = 0; if (v > 4) v = 4;
      line = line (i ? "," : "") (v + 1);
    }
    print line;
  } }'
