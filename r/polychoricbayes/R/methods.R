print.polychoric_pair <- function(x, ...) {
  cat(sprintf("Polychoric correlation of %s and %s: %d complete cases, %d x %d categories\n",
              x$names[1], x$names[2], x$n, x$Kx, x$Ky))
  cat(paste(x$summary_lines, collapse = "\n"), "\n", sep = "")
  invisible(x)
}

summary.polychoric_pair <- function(object, ...) {
  figures <- data.frame(
    figure = c("mean", "sd", "q25", "median", "q75", "lower 95%", "upper 95%", "HPD lower", "HPD upper", "MAP",
               "R-hat", "bulk ESS", "tail ESS", "ML estimate", "ML SE", "G2", "df", "p"),
    value = c(object$mean, null_na(object$sd), object$quartiles, object$interval_95,
              null_na(object$hpd_95[1]), null_na(object$hpd_95[2]), object$map,
              null_na(object$rhat), null_na(object$ess_bulk), null_na(object$ess_tail),
              object$ml_estimate, null_na(object$ml_se), object$g2, object$df, null_na(object$p_value)),
    stringsAsFactors = FALSE)
  structure(class = "summary.polychoric_pair",
            list(names = object$names, n = object$n, figures = figures,
                 warnings = vapply(object$warnings, function(w) w$text, character(1))))
}

print.summary.polychoric_pair <- function(x, ...) {
  cat(sprintf("%s and %s, %d complete cases\n", x$names[1], x$names[2], x$n))
  shown <- x$figures
  shown$value <- ifelse(is.na(shown$value), "undefined",
                        formatC(shown$value, digits = 5, format = "f", drop0trailing = FALSE))
  print(shown, row.names = FALSE, right = FALSE)
  if (length(x$warnings)) cat(paste("Warning:", x$warnings), sep = "\n") else cat("No warnings.\n")
  invisible(x)
}

null_na <- function(v) if (is.null(v) || length(v) == 0L) NA_real_ else unname(v)

plot.polychoric_pair <- function(x, ...) {
  d <- x$density
  plot(d$rho, d$density, type = "n", xlab = expression(rho), ylab = "posterior density",
       main = sprintf("%s and %s", x$names[1], x$names[2]), ...)
  inside <- d$rho >= x$interval_95[["lower"]] & d$rho <= x$interval_95[["upper"]]
  polygon(c(d$rho[inside][1], d$rho[inside], d$rho[inside][sum(inside)]),
          c(0, d$density[inside], 0), col = "grey85", border = NA)
  lines(d$rho, d$density, lwd = 2)
  abline(v = x$map, lty = 1, col = "firebrick")
  abline(v = x$mean, lty = 2, col = "navy")
  legend("topleft", bty = "n", lty = c(1, 2, NA), lwd = c(1, 1, NA), pch = c(NA, NA, 15),
         col = c("firebrick", "navy", "grey85"),
         legend = c(sprintf("MAP %.3f", x$map), sprintf("mean %.3f", x$mean),
                    sprintf("95%% interval [%.3f, %.3f]", x$interval_95[["lower"]], x$interval_95[["upper"]])))
  invisible(x)
}

print.polychoric_matrix <- function(x, digits = 3, ...) {
  estimated <- sum(x$pairs$status == "estimated")
  cat(sprintf("Polychoric correlations (posterior means, %s model) of %d items, %d of %d pairs estimated\n",
              x$model, nrow(x$matrix), estimated, nrow(x$pairs)))
  print(round(x$matrix, digits))
  cat(x$definiteness$text, "\n", sep = "")
  for (part in list(list("Smallest eigenvalue of R", x$smallest_eigenvalue), list("Ordinal alpha", x$ordinal_alpha)))
    if (!is.null(part[[2]]))
      cat(sprintf("%s: posterior mean %s, 95%% interval [%s, %s]\n", part[[1]], format(round(part[[2]]$mean, digits)),
                  format(round(part[[2]][["q2.5"]], digits)), format(round(part[[2]][["q97.5"]], digits))))
  if (nrow(x$skipped)) cat(sprintf("Skipped: %s (%s)", x$skipped$name, x$skipped$reason), sep = "\n")
  invisible(x)
}

as_draws_df.polychoric_pair <- function(x, ...) {
  if (is.null(x$draws))
    stop(refusal("the pair was run without its draws: call polychoric_pair(..., draws = TRUE)."))
  chains <- x$draws
  array <- array(chains, dim = c(nrow(chains), ncol(chains), 1L), dimnames = list(NULL, NULL, "rho"))
  posterior::as_draws_df(posterior::as_draws_array(array))
}
