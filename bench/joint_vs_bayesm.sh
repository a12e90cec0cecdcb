#!/bin/sh
# The joint posterior against bayesm's rmvpGibbs (the multivariate probit
# Gibbs sampler of McCulloch and Rossi; Debian's r-cran-bayesm) on the same
# 20 binary items by 1,000 cases of a one-factor latent matrix (loadings 0.4
# to 0.8): effective draws per wall second per correlation, the bulk ESS of
# both computed by R's posterior package from the draws, in one run: the
# joint model on all the processors and on one, rmvpGibbs on one core (it
# has no threads). The two models differ in their priors and in that
# rmvpGibbs samples the items' intercepts where the joint model fixes the
# thresholds (two-step).
#
#   bench/joint_vs_bayesm.sh [BUILD_DIR] [JOBS]
# BUILD_DIR holds polychoric-bayes (default build); JOBS the threads of the
# wide joint run (default 0, all the processors).
set -eu
build=${1:-build}
jobs=${2:-0}
program=$(cd "$build" && pwd)/polychoric-bayes
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

Rscript --vanilla - <<'R'
set.seed(20270102)
p <- 20; n <- 1000
lambda <- seq(0.4, 0.8, length.out = p)
R <- lambda %o% lambda; diag(R) <- 1
z <- matrix(rnorm(n * p), n, p) %*% chol(R)
tau <- seq(-0.8, 0.8, length.out = p)
y <- (z > matrix(tau, n, p, byrow = TRUE)) * 1
colnames(y) <- sprintf("b%02d", 1:p)
write.csv(y + 1, "binary.csv", row.names = FALSE)
saveRDS(y, "binary.rds")
R

for run in wide one; do
  threads=""
  [ "$jobs" -gt 0 ] && threads="--jobs $jobs"
  [ "$run" = one ] && threads="--jobs 1"
  # shellcheck disable=SC2086
  "$program" matrix binary.csv --out "$run" --model joint --warmup 500 --sweeps 1500 $threads \
    --draws "$run-draws.csv" --quiet 2> "$run.log" || { cat "$run.log" >&2; exit 1; }
done

Rscript --vanilla - "$jobs" <<'R'
suppressPackageStartupMessages({ library(bayesm); library(posterior) })
jobs <- as.integer(commandArgs(TRUE)[1])
y <- readRDS("binary.rds"); n <- nrow(y); p <- ncol(y)
X <- kronecker(rep(1, n), diag(p))
iterations <- 5000; burn <- 500
sink("/dev/null")
elapsed <- system.time(out <- rmvpGibbs(Data = list(p = p, y = as.vector(t(y)), X = X),
                                        Mcmc = list(R = iterations, nprint = 0)))[["elapsed"]]
sink()
keep <- (burn + 1):iterations
sig <- out$sigmadraw[keep, ]
upper <- which(upper.tri(diag(p)))
corr <- t(apply(sig, 1, function(s) { S <- matrix(s, p, p); cov2cor(S)[upper] }))
essB <- apply(corr, 2, ess_bulk)
perSecondB <- median(essB) / elapsed
cat(sprintf("bayesm rmvpGibbs: %d iterations in %.1f s on one core; bulk ESS per correlation min %.0f median %.0f; %.1f per second (median)\n",
            iterations, elapsed, min(essB), median(essB), perSecondB))
for (run in c("wide", "one")) {
  seconds <- jsonlite::fromJSON(paste0(run, ".json"))$seconds
  d <- read.csv(paste0(run, "-draws.csv"), check.names = FALSE)
  essJ <- sapply(split(d, paste(d$item1, d$item2)), function(e)
    ess_bulk(matrix(e$rho, ncol = max(e$.chain))))
  threads <- if (run == "one") "1 thread" else if (jobs == 0) "all the processors" else paste(jobs, "threads")
  cat(sprintf("joint model on %s: 4 chains of 500 + 1500 sweeps in %.1f s; bulk ESS per correlation min %.0f median %.0f; %.1f per second (median); ratio to rmvpGibbs %.1f\n",
              threads, seconds, min(essJ), median(essJ), median(essJ) / seconds, (median(essJ) / seconds) / perSecondB))
}
R
