#!/usr/bin/env bash
# The whole `matrix` command by the exact method against lavaan's
# lavCor(ordered = TRUE), the maximum-likelihood point estimates of the same
# pairs, in one sitting on the same data: the 25-item bfi questionnaire
# (2,800 cases, from Debian's r-cran-psych) and a simulated 50-item,
# 2,000-case, five-category one (1,225 pairs). Prints each wall time and the
# ratio, on all cores and on one core (taskset).
#   bench/exact_matrix_vs_lavaan.sh [path/to/polychoric-bayes]
set -euo pipefail
cd "$(dirname "$0")/.."
program="$(realpath "${1:-build/polychoric-bayes}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

Rscript --vanilla - "$work" <<'R'
args <- commandArgs(trailingOnly = TRUE)
bfi <- psych::bfi[, 1:25]
write.csv(bfi, file.path(args[1], "bfi.csv"), row.names = FALSE, na = "")
set.seed(20270102)
n <- 2000; p <- 50
f <- matrix(rnorm(n * 2), n, 2)
load <- cbind(rep(c(0.7, 0.3), each = p / 2), rep(c(0.2, 0.6), each = p / 2))
latent <- f %*% t(load) + matrix(rnorm(n * p, sd = 0.6), n, p)
cuts <- c(-Inf, -1.2, -0.4, 0.3, 1.1, Inf)
sim <- as.data.frame(apply(latent, 2, function(x) as.integer(cut(x / sd(x), cuts))))
names(sim) <- sprintf("q%02d", seq_len(p))
write.csv(sim, file.path(args[1], "sim.csv"), row.names = FALSE)
R

seconds() { date +%s.%N; }
ours() {  # $1 data, $2 taskset prefix (or empty)
  local start end
  start=$(seconds)
  $2 "$program" matrix "$work/$1.csv" --out "$work/$1" --quiet || [ $? -eq 3 ]
  end=$(seconds)
  echo "$end - $start" | bc -l
}
lavaan() {  # $1 data, $2 taskset prefix (or empty)
  # The package loaded before the clock starts; pairwise deletion as ours.
  $2 Rscript --vanilla -e "suppressMessages(library(lavaan)); d <- read.csv('$work/$1.csv')" \
    -e "t <- system.time(lavCor(d, ordered = names(d), missing = 'pairwise'))[['elapsed']]" \
    -e "cat('elapsed', t, '\n')" 2>/dev/null | awk '$1 == "elapsed" { print $2 }'

}
printf '%-28s %10s %10s %8s\n' "data, cores" "exact (s)" "lavCor (s)" "ratio"
for data in bfi sim; do
  for cores in all one; do
    prefix=""
    [ "$cores" = one ] && prefix="taskset -c 0"
    a=$(ours "$data" "$prefix")
    b=$(lavaan "$data" "$prefix")
    printf '%-28s %10.3f %10.3f %8.2f\n' "$data, $cores ($(nproc) here)" "$a" "$b" "$(echo "$b / $a" | bc -l)"
  done
done
