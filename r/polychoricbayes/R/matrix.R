polychoric_matrix <- function(data, items = NULL, method = c("exact", "mcmc"),
                              model = c("pairwise", "joint"), jobs = NULL, seed = NULL,
                              warmup = NULL, sweeps = NULL, draws = FALSE) {
  model <- match.arg(model)
  joint <- model == "joint"
  if (joint && !missing(method))
    stop(refusal("method belongs to the pairwise model: the joint model has its own chains."))
  for (given in c("warmup", "sweeps", "draws")[c(!is.null(warmup), !is.null(sweeps), isTRUE(draws))])
    if (!joint) stop(refusal(sprintf("%s belongs to the joint model: add model = \"joint\".", given)))
  warmup <- check_sweeps(warmup, 0L, "warmup")
  sweeps <- check_sweeps(sweeps, 2L, "sweeps")
  method <- match.arg(method)
  check_choices(method, seed, offered = c("exact", "mcmc"))
  if (!is.null(jobs) && (!is.numeric(jobs) || length(jobs) != 1L || is.na(jobs) || jobs < 1 || jobs != round(jobs)))
    stop(refusal("jobs must be a whole number of threads of at least 1, or NULL for all cores."))
  what <- argument_name(substitute(data))
  data <- as.data.frame(data, check.names = FALSE, stringsAsFactors = FALSE)
  chosen <- if (is.null(items)) character(0) else enc2utf8(as.character(items))
  threads <- if (is.null(jobs)) 0L else as.integer(jobs)
  seed <- if (is.null(seed)) NULL else as.numeric(seed)
  out <- if (joint) {
    .engine_joint_matrix(what, engine_columns(data), chosen, threads, seed, warmup, sweeps, isTRUE(draws))
  } else {
    progress <- progress_callback()
    on.exit(close_progress(progress))
    .engine_matrix(what, engine_columns(data), chosen, threads, seed, method, progress)
  }
  if (!is.null(out$error)) stop(refusal(out$error))
  r <- out$result
  names <- vapply(r$items, function(i) i$name, character(1))
  means <- matrix(NA_real_, length(names), length(names), dimnames = list(names, names))
  for (i in seq_along(names)) means[i, ] <- r$posterior_means[[i]]
  pairs <- pairs_frame(r$pairs, out$columns)
  chains <- out$draws
  if (!is.null(chains))
    dimnames(chains) <- list(NULL, paste0("chain", seq_len(dim(chains)[2])),
                             sprintf("rho[%s,%s]", pairs$item1, pairs$item2))
  structure(class = "polychoric_matrix", list(
    pairs = pairs,
    matrix = means,
    definiteness = r$definiteness,
    skipped = data.frame(name = vapply(r$skipped_columns, function(s) s$name, character(1)),
                         column = vapply(r$skipped_columns, function(s) as.integer(s$column), integer(1)),
                         reason = vapply(r$skipped_columns, function(s) s$reason, character(1)),
                         can_be_chosen = vapply(r$skipped_columns, function(s) isTRUE(s$can_be_chosen), logical(1)),
                         stringsAsFactors = FALSE),
    settings = r$settings,
    items = r$items,
    model = if (is.null(r$settings$model)) "pairwise" else r$settings$model,
    missing_values = r$settings$missing_values,
    smallest_eigenvalue = r$smallest_eigenvalue_posterior,
    ordinal_alpha = r$ordinal_alpha_posterior,
    draws = chains))
}

# The pairs CSV's columns, one row per pair; a figure without a value is NA.
# A column of texts stays text, whole numbers become integers, the figures
# doubles, whichever columns the engine writes.
pairs_frame <- function(pairs, columns) {
  frame <- lapply(columns, function(col) {
    values <- lapply(pairs, function(p) p[[col]])
    present <- Filter(Negate(is.null), values)
    if (length(present) && all(vapply(present, is.character, logical(1))))
      return(vapply(values, function(v) if (is.null(v)) NA_character_ else v, character(1)))
    if (length(present) && all(vapply(present, is.integer, logical(1))))
      return(vapply(values, function(v) if (is.null(v)) NA_integer_ else v, integer(1)))
    vapply(values, function(v) if (is.null(v)) NA_real_ else as.numeric(v), numeric(1))
  })
  names(frame) <- columns
  as.data.frame(frame, stringsAsFactors = FALSE, check.names = FALSE)
}
