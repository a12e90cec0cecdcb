#!/bin/sh
# The joint model on the 25 items of psych's bfi (2,800 cases, missing
# answers; Debian's r-cran-psych) at the command line's default lengths:
# the wall time and the processor time (user + system) of the run, and the
# bulk and tail ESS of every element computed by R's posterior package from
# the draws, with whether each reaches 1,000.
#
#   bench/joint_bfi.sh [BUILD_DIR] [JOBS] [-- EXTRA OPTIONS]
# BUILD_DIR holds polychoric-bayes (default build); JOBS the threads
# (default all the processors); options after -- go to the matrix command,
# such as --warmup N --sweeps N.
set -eu
build=${1:-build}
jobs=${2:-0}
[ $# -ge 2 ] && shift 2 || shift $#
[ "${1:-}" = "--" ] && shift
program=$(cd "$build" && pwd)/polychoric-bayes
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

Rscript --vanilla -e 'write.csv(psych::bfi[, 1:25], "bfi.csv", row.names = FALSE, na = "")'
threads=""
[ "$jobs" -gt 0 ] && threads="--jobs $jobs"
# shellcheck disable=SC2086
/usr/bin/time -f "%e %U %S" -o time.txt "$program" matrix bfi.csv --out bfi --model joint $threads \
  --draws draws.csv --quiet "$@" 2> run.log || { cat run.log >&2; exit 1; }
read -r wall user system < time.txt

Rscript --vanilla - "$wall" "$user" "$system" "$jobs" <<'R'
suppressPackageStartupMessages(library(posterior))
a <- as.numeric(commandArgs(TRUE))
settings <- jsonlite::fromJSON("bfi.json")$settings
rho <- scan("draws.csv", what = list(0L, 0L, NULL, "", "", 0), sep = ",", skip = 1, quiet = TRUE)
chains <- max(rho[[1]]); elements <- 25 * 24 / 2
draws <- array(rho[[6]], c(elements, length(rho[[6]]) / elements / chains, chains))
bulk <- apply(draws, 1, function(e) ess_bulk(e))
tail <- apply(draws, 1, function(e) ess_tail(e))
cat(sprintf("bfi, joint model: %d chains of %d + %d sweeps on %s threads: %.1f s wall, %.0f processor-seconds\n",
            chains, settings$warmup_sweeps_per_chain, settings$kept_sweeps_per_chain,
            if (a[4] == 0) "all the" else as.character(a[4]), a[1], a[2] + a[3]))
cat(sprintf("bulk ESS per element: min %.0f, median %.0f; tail ESS: min %.0f, median %.0f\n",
            min(bulk), median(bulk), min(tail), median(tail)))
cat(sprintf("every element at least 1,000 (bulk and tail): %s (%d of %d elements below)\n",
            if (min(bulk, tail) >= 1000) "yes" else "no", sum(pmin(bulk, tail) < 1000), elements))
R
