#!/bin/sh
# The joint posterior against bayesm's rmvpGibbs (the multivariate probit
# Gibbs sampler of McCulloch and Rossi; Debian's r-cran-bayesm) on the same
# 20 binary items by 1,000 cases of a one-factor latent matrix (loadings 0.4
# to 0.8): effective draws per wall second per correlation, the bulk ESS of
# both computed by R's posterior package from the draws, in one run. The
# two models differ in their priors and in that rmvpGibbs samples the items'
# intercepts where the joint model fixes the thresholds (two-step).
#
#   bench/joint_vs_bayesm.sh [BUILD_DIR] [JOBS]
# BUILD_DIR holds polychoric-bayes (default build); JOBS the threads of the
# joint run (default 4, one per chain); rmvpGibbs runs on one core.
set -eu
build=${1:-build}
jobs=${2:-4}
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

"$program" matrix binary.csv --out joint --model joint --warmup 500 --sweeps 1500 --jobs "$jobs" \
  --draws joint-draws.csv --quiet 2> joint.log
seconds=$(python3 -c "import json; print(json.load(open('joint.json'))['seconds'])")

Rscript --vanilla - "$seconds" <<'R'
suppressPackageStartupMessages({ library(bayesm); library(posterior) })
jointSeconds <- as.numeric(commandArgs(TRUE)[1])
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

d <- read.csv("joint-draws.csv", check.names = FALSE)
essJ <- sapply(split(d, paste(d$item1, d$item2)), function(e)
  ess_bulk(matrix(e$rho, ncol = max(e$.chain))))
cat(sprintf("bayesm rmvpGibbs: %d iterations in %.1f s on one core; bulk ESS per correlation min %.0f median %.0f; %.1f per second (median)\n",
            iterations, elapsed, min(essB), median(essB), median(essB) / elapsed))
cat(sprintf("joint model: 4 chains of 500 + 1500 sweeps in %.1f s; bulk ESS per correlation min %.0f median %.0f; %.1f per second (median)\n",
            jointSeconds, min(essJ), median(essJ), median(essJ) / jointSeconds))
cat(sprintf("ratio of effective draws per wall second (median): %.1f\n",
            (median(essJ) / jointSeconds) / (median(essB) / elapsed)))
R
