\name{polychoric_pair}
\alias{polychoric_pair}
\alias{print.polychoric_pair}
\alias{summary.polychoric_pair}
\alias{print.summary.polychoric_pair}
\alias{plot.polychoric_pair}
\alias{as_draws_df.polychoric_pair}
\title{The Posterior of the Polychoric Correlation of Two Ordinal Variables}
\description{
Estimates the polychoric correlation of \code{x} and \code{y} as the
polychoric-bayes program does: the thresholds from the marginal
proportions, then four Metropolis chains for rho, or the exact posterior of
rho given those thresholds. Every figure has the bits the program's command
line (\code{analyse}, \code{analyse --method exact}) gives for the same
cases.
}
\usage{
polychoric_pair(x, y, method = c("mcmc", "exact"), draws = FALSE, seed = NULL)

\method{print}{polychoric_pair}(x, ...)
\method{summary}{polychoric_pair}(object, ...)
\method{print}{summary.polychoric_pair}(x, ...)
\method{plot}{polychoric_pair}(x, ...)
\method{as_draws_df}{polychoric_pair}(x, ...)
}
\arguments{
  \item{x, y}{numeric, integer, logical or factor (ordered or not) vectors of
    one length, or labelled vectors (package haven). Each one's distinct
    observed values in ascending order are its categories; for a factor, the
    levels in their order that have answers. \code{NA} is a missing answer,
    and the pair uses its complete cases. For the methods, \code{x} is the
    result.}
  \item{method}{\code{"mcmc"} (the default, as the command line's
    \code{analyse}): the four Metropolis chains. \code{"exact"}: the
    posterior computed by quadrature, with no Monte Carlo error (R-hat, the
    ESS and the Monte Carlo errors are then \code{NULL} or \code{NA}), in
    about a millisecond.}
  \item{draws}{\code{TRUE} keeps each chain's draws (\code{$draws}, one
    column per chain) and makes \code{as_draws_df} possible. By the exact
    method these are 12,000 independent exact draws laid out as four
    chains of 3,000.}
  \item{seed}{as the command line's \code{--seed}: a whole number from 1 to
    4294967295 from which the chains' random numbers start, so that runs with
    different seeds show how much the figures move; \code{NULL}, the
    program's own fixed seed. The same data and seed always give the same
    draws.}
  \item{object}{a result of \code{polychoric_pair}.}
  \item{\dots}{passed on to \code{plot}; otherwise unused.}
}
\value{
An object of class \code{polychoric_pair}: \code{names}, \code{n} (complete
cases), \code{Kx}, \code{Ky}, \code{mean}, \code{median}, \code{quartiles},
\code{interval_95}, \code{method}, \code{map} (the density's highest point at
bandwidth 0.005; by the exact method, the posterior's mode), \code{sd}, \code{hpd_95}, \code{rhat}, \code{ess_bulk},
\code{ess_tail}, \code{ml_estimate}, \code{ml_se}, \code{g2}, \code{df},
\code{p_value}, \code{thresholds}, \code{diagnostics} (all figures of the
command line's summary JSON), \code{warnings} (each with its kind, value,
limit and text), \code{record} (the whole summary record), \code{density}
(the posterior density on its grid: the chains' kernel density, or the
exact density) and, with \code{draws = TRUE},
\code{draws}.

\code{print} gives the lines the command line prints at the end of a run;
\code{summary} a table of the figures and the warnings; \code{plot} the
posterior density with the MAP, the mean and the 95\% interval;
\code{as_draws_df} the draws for the posterior package (needs it installed).
}
\section{Refusals and interrupts}{
A column that cannot be used (text, a single observed value) and data that
cannot be estimated stop with a condition of class
\code{polychoricbayes_refusal}, worded as the command line words it and
naming the column. Ctrl-C or Esc stops the run within a second with R's
interrupt condition. An interactive session shows a progress bar.
}
\examples{
bfi <- read.csv(system.file("extdata", "bfi_agreeableness_conscientiousness.csv",
                            package = "polychoricbayes"))
r <- polychoric_pair(bfi$A1, bfi$A2, draws = TRUE)
r
summary(r)
plot(r)
dim(r$draws)
if (requireNamespace("posterior", quietly = TRUE)) posterior::summarise_draws(posterior::as_draws_df(r))
# The exact posterior of the same pair.
e <- polychoric_pair(bfi$A1, bfi$A2, method = "exact")
e
plot(e)
}
