\name{polychoric_matrix}
\alias{polychoric_matrix}
\alias{print.polychoric_matrix}
\title{Polychoric Correlations of Every Pair of a Questionnaire's Items}
\description{
Analyses every pair of the items of \code{data} by the one-pair method, with
missing answers handled pair by pair, as the command line's \code{matrix}
command analyses a file, with the same bits.
}
\usage{
polychoric_matrix(data, items = NULL, method = c("exact", "mcmc"),
                  model = c("pairwise", "joint"), jobs = NULL, seed = NULL)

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
  \item{method}{\code{"exact"} (the default, as the command line's
    \code{matrix}): each pair's exact posterior, computed by quadrature
    with no Monte Carlo error; \code{"mcmc"}: the four Metropolis chains,
    each pair bit-identical to its one-pair run.}
  \item{model}{\code{"pairwise"}: each pair on its own. This build offers
    no joint model; \code{"joint"} is refused.}
  \item{jobs}{threads; \code{NULL} for all cores. The results do not
    depend on it.}
  \item{seed}{as for \code{\link{polychoric_pair}}: every pair's chains
    start from it, as the command line's \code{matrix --seed} does.}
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
categories).
}
\examples{
bfi <- read.csv(system.file("extdata", "bfi_agreeableness_conscientiousness.csv",
                            package = "polychoricbayes"))
m <- polychoric_matrix(bfi, items = c("A1", "A2", "A3", "C1"), jobs = 2)
m
m$pairs[, c("item1", "item2", "n", "mean", "rhat", "ml_estimate")]
m$matrix
}
