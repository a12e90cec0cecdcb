polychoric_pair <- function(x, y, method = c("mcmc", "exact"), draws = FALSE, seed = NULL) {
  method <- match.arg(method)
  check_choices(method, seed = seed, offered = c("mcmc", "exact"))
  if (length(x) != length(y))
    stop(refusal(sprintf("x and y differ in length (%d and %d).", length(x), length(y))))
  names <- c(argument_name(substitute(x)), argument_name(substitute(y)))
  if (names[1] == names[2]) names <- c("x", "y")
  columns <- list(engine_column(names[1], x), engine_column(names[2], y))
  progress <- progress_callback()
  on.exit(close_progress(progress))
  out <- .engine_pair("pair", columns, method, isTRUE(draws), if (is.null(seed)) NULL else as.numeric(seed), progress)
  if (!is.null(out$error)) stop(refusal(out$error))
  record <- out$record
  if (record$status != "completed") stop(refusal(record$message))
  posterior <- record$posterior
  d <- record$diagnostics
  chains <- out$draws
  if (!is.null(chains)) dimnames(chains) <- list(NULL, paste0("chain", seq_len(ncol(chains))))
  structure(class = "polychoric_pair", list(
    names = record$data$names,
    n = record$data$N, Kx = record$data$Kx, Ky = record$data$Ky,
    mean = posterior$mean,
    median = posterior$quartiles$median,
    quartiles = c(q1 = posterior$quartiles$q1, median = posterior$quartiles$median, q3 = posterior$quartiles$q3),
    interval_95 = c(lower = posterior$interval_95$lower, upper = posterior$interval_95$upper),
    method = record$method,
    map = if (identical(record$method, "exact")) record$rho_map else record$passes[[1]]$rho_map,
    sd = d$sd, hpd_95 = c(lower = d$hpd_lower, upper = d$hpd_upper),
    rhat = d$rhat, ess_bulk = d$ess_bulk, ess_tail = d$ess_tail,
    ml_estimate = d$ml_estimate, ml_se = d$ml_se, g2 = d$g2, df = d$df, p_value = d$p_value,
    thresholds = list(x = record$data$thresholds$x, y = record$data$thresholds$y),
    diagnostics = d[setdiff(names(d), "warnings")],
    warnings = d$warnings,
    summary_lines = record$summary_lines,
    record = record,
    density = data.frame(rho = out$grid, density = out$density),
    draws = chains))
}
