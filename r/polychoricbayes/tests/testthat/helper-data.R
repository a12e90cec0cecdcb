bfi_subset <- function() {
  read.csv(system.file("extdata", "bfi_agreeableness_conscientiousness.csv", package = "polychoricbayes"))
}

# The whole subset's matrix, run once for the tests that read it.
bfi_matrix <- local({
  kept <- NULL
  function() {
    if (is.null(kept)) kept <<- polychoric_matrix(bfi_subset(), jobs = 2)
    kept
  }
})

# The command-line program whose files the package's bits must match.
program_path <- function() Sys.getenv("POLYCHORIC_PROGRAM")

# Text that R never parses: the shortest digits of the doubles as written,
# compared as text with the 17 digits the draws CSV writes.
digits17 <- function(x) sprintf("%.17g", x)
