# R vectors taken apart for the engine: numbers with NA for a missing
# answer, texts where a cell is text, and value labels. A factor's levels
# are its codes 1, 2, ... in their order, labelled with their names; a
# labelled (haven) vector keeps its values and its labels.
engine_column <- function(name, x) {
  column <- list(name = enc2utf8(as.character(name)), numbers = numeric(0), texts = character(0),
                 label_values = numeric(0), label_names = character(0), dates = FALSE)
  if (is.factor(x)) {
    column$numbers <- as.numeric(unclass(x))
    column$label_values <- as.numeric(seq_along(levels(x)))
    column$label_names <- enc2utf8(levels(x))
  } else if (inherits(x, "haven_labelled")) {
    labels <- attr(x, "labels", exact = TRUE)
    column$numbers <- as.numeric(unclass(x))
    if (!is.null(labels)) {
      column$label_values <- as.numeric(unclass(labels))
      column$label_names <- enc2utf8(names(labels))
    }
  } else if (inherits(x, c("Date", "POSIXt", "difftime"))) {
    column$numbers <- rep(NA_real_, length(x))
    column$texts <- enc2utf8(as.character(x))
    column$dates <- TRUE
  } else if (is.logical(x) || is.numeric(x)) {
    column$numbers <- as.numeric(x)
  } else {
    texts <- as.character(x)
    column$numbers <- rep(NA_real_, length(texts))
    column$texts <- enc2utf8(texts)
  }
  column
}

engine_columns <- function(data) {
  lapply(seq_along(data), function(k) engine_column(names(data)[k], data[[k]]))
}

# The name the user gave an argument, for messages that name it.
argument_name <- function(expr) {
  text <- paste(deparse(expr, width.cutoff = 500L), collapse = " ")
  if (nchar(text) > 60L) substr(text, 1L, 60L) else text
}

# A progress bar on an interactive session, nothing otherwise.
progress_callback <- function() {
  if (!interactive()) return(NULL)
  bar <- txtProgressBar(min = 0, max = 1, style = 3)
  structure(function(fraction) setTxtProgressBar(bar, fraction), bar = bar)
}

close_progress <- function(callback) {
  if (!is.null(callback)) close(attr(callback, "bar"))
}

refusal <- function(message, call = NULL) {
  structure(class = c("polychoricbayes_refusal", "error", "condition"),
            list(message = message, call = call))
}

check_choices <- function(method, seed = NULL, offered = "mcmc") {
  if (!(method %in% offered))
    stop(refusal(sprintf("method \"%s\" is not offered by this build of the engine; it offers %s.", method,
                         paste0("\"", offered, "\"", collapse = " and "))))
  if (!is.null(seed) && !(is.numeric(seed) && length(seed) == 1L && !is.na(seed) && seed == round(seed)
                          && seed >= 1 && seed <= 4294967295))
    stop(refusal(sprintf("seed %s: give the seed as a whole number from 1 to 4294967295, or NULL for the program's own fixed seed.",
                         paste(format(seed), collapse = " "))))
}

# NULL (the command line's default) or a whole number of sweeps per chain
# from `least` to 10^7, as the command line's --warmup and --sweeps.
check_sweeps <- function(value, least, what) {
  if (is.null(value)) return(NULL)
  if (!(is.numeric(value) && length(value) == 1L && !is.na(value) && value == round(value)
        && value >= least && value <= 1e7))
    stop(refusal(sprintf("%s %s: give the %s sweeps per chain as a whole number from %d to 10000000, such as %d.",
                         what, paste(format(value), collapse = " "), if (what == "warmup") "discarded" else "kept",
                         least, .default_sweeps()[[what]])))
  as.integer(value)
}
