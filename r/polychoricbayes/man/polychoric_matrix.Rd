\name{polychoric_matrix}
\alias{polychoric_matrix}
\alias{print.polychoric_matrix}
\title{Polychoric Correlations of Every Pair of a Questionnaire's Items}
\description{
Analyses every pair of the items of \code{data}, as the command line's
\code{matrix} command analyses a file, with the same bits: under the
pairwise model each pair by the one-pair method on its own complete cases;
under the joint model the joint posterior of the whole correlation matrix
(\code{matrix --model joint}), missing answers augmented.
}
\usage{
polychoric_matrix(data, items = NULL, method = c("exact", "mcmc"),
                  model = c("pairwise", "joint"), jobs = NULL, seed = NULL,
                  warmup = NULL, sweeps = NULL, draws = FALSE)

\method{print}{polychoric_matrix}(x, digits = 3, ...)
}
\arguments{
  \item{data}{a data frame (or what \code{as.data.frame} makes one of);
    columns as \code{\link{polychoric_pair}} takes them.}
  \item{items}{\code{NULL}: the columns the command line would take (whole
    numbers or labelled values, at most 20 categories), the others listed
    in \code{skipped}. Otherwise the names of the columns to use, in that
    order; a named column that cannot be used stops with a condition
    naming it.}
  \item{method}{for the pairwise model: \code{"exact"} (the default, as
    the command line's \code{matrix}): each pair's exact posterior,
    computed by quadrature with no Monte Carlo error; \code{"mcmc"}: the
    four Metropolis chains, each pair bit-identical to its one-pair run.
    The joint model has its own chains: naming a method with it stops
    with a condition.}
  \item{model}{\code{"pairwise"} (the default): each pair on its own, with
    pairwise deletion. \code{"joint"}: one posterior of the whole matrix,
    every kept draw positive definite, from four chains of latent-variable
    and Metropolis sweeps; missing answers are augmented (missing at
    random). At most 200 items; more stop with a condition.}
  \item{warmup, sweeps}{for the joint model: the discarded and the kept
    sweeps per chain, as the command line's \code{--warmup} and
    \code{--sweeps}; \code{NULL} for its defaults (500 and 4000 in this version).}
  \item{draws}{for the joint model: \code{TRUE} keeps every kept matrix as
    \code{draws}, an array of sweep, chain and pair (named
    \code{rho[item1,item2]}, in the order of \code{pairs}), as
    \code{posterior::as_draws_array} takes it; the command line's
    \code{--draws} writes the same draws.}
  \item{jobs}{threads; \code{NULL} for all cores. The results do not
    depend on it.}
  \item{seed}{as for \code{\link{polychoric_pair}}: every pair's chains
    (or the joint chains) start from it, as the command line's
    \code{matrix --seed} does.}
  \item{x}{a result of \code{polychoric_matrix}.}
  \item{digits}{decimals of the printed matrix.}
  \item{\dots}{unused.}
}
\value{
An object of class \code{polychoric_matrix}, a list of \code{pairs} (a data
frame with the columns of the command line's pairs CSV: the items, n, the
categories, the posterior's figures, the diagnostics, the ML estimate and
the G2 test, status and message), \code{matrix} (the posterior means with
the item names as dimnames, for \code{psych::fa}, lavaan's
\code{sample.cov} or semTools), \code{definiteness} (the smallest
eigenvalue and the pairs that pull it below zero), \code{skipped} (columns
not taken, with the reason), \code{settings} and \code{items} (each item's
categories), \code{model}, \code{missing_values} (how missing answers were
treated) and, for the joint model, \code{smallest_eigenvalue} and
\code{ordinal_alpha}: the posteriors (\code{mean}, \code{sd},
\code{q2.5}, \code{q50}, \code{q97.5}, \code{rhat}, \code{ess_bulk},
\code{ess_tail}) of the smallest eigenvalue of the correlation matrix and
of the items' ordinal alpha (\code{NULL} under the pairwise model), and
\code{draws} (\code{NULL} unless asked for). Under
the joint model each pair's row holds the marginal figures of its element
beside the pair's own maximum-likelihood fit.

An interactive session shows a progress bar for the pairwise model; Ctrl-C
or Esc stops either model within a second, with R's interrupt condition.
}
\examples{
bfi <- read.csv(system.file("extdata", "bfi_agreeableness_conscientiousness.csv",
                            package = "polychoricbayes"))
m <- polychoric_matrix(bfi, items = c("A1", "A2", "A3", "C1"), jobs = 2)
m
m$pairs[, c("item1", "item2", "n", "mean", "rhat", "ml_estimate")]
m$matrix
# The joint posterior, with short chains for the example.
j <- polychoric_matrix(bfi, items = c("A1", "A2", "A3", "C1"), model = "joint",
                       warmup = 50, sweeps = 100, jobs = 2)
j$smallest_eigenvalue
j$ordinal_alpha
}
