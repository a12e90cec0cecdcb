# The package gives the bits the command line writes for the same data: a
# pair against `analyse` on a one-pair file of the pair's complete cases
# (coded here), the matrix against `matrix` on the shipped CSV, under both
# models. The
# command line's JSON is read with the package's own reader of JSON, which
# gives back the doubles written; the draws are compared as 17-digit text.
for (method in c("mcmc", "exact")) test_that(sprintf("a pair has the command line's figures and draws (%s)", method), {
  skip_if(program_path() == "", "POLYCHORIC_PROGRAM names no program")
  bfi <- bfi_subset()
  both <- !is.na(bfi$A1) & !is.na(bfi$C4)
  x <- match(bfi$A1[both], sort(unique(bfi$A1[both])))
  y <- match(bfi$C4[both], sort(unique(bfi$C4[both])))
  dir <- tempfile("pair")
  dir.create(dir)
  data <- file.path(dir, "pair.txt")
  writeLines(c("complete cases", "/", paste(max(x), max(y)), "/", "id x y", "/",
               paste(seq_along(x), x, y), "/"), data)
  status <- system2(program_path(), c("analyse", data, "--report", file.path(dir, "r.txt"), "--summary",
                                      file.path(dir, "s.json"), "--draws", file.path(dir, "d.csv"),
                                      "--method", method, "--quiet"))
  expect_equal(status, 0L)
  written <- polychoricbayes:::.read_json(paste(readLines(file.path(dir, "s.json")), collapse = "\n"))

  r <- polychoric_pair(bfi$A1, bfi$C4, method = method, draws = TRUE)
  # By the exact method there are no tuning, chains or passes, and rho_map instead.
  for (part in c("method", "tuning", "chains", "posterior", "passes", "rho_map"))
    expect_identical(r$record[[part]], written[[part]], label = part)
  expect_identical(r$method, method)
  expect_identical(r$map, if (method == "exact") written$rho_map else written$passes[[1]]$rho_map)
  for (key in c("N", "Kx", "Ky", "pearson_r", "cumulative_proportions", "thresholds"))
    expect_identical(r$record$data[[key]], written$data[[key]], label = key)
  mine <- r$record$diagnostics
  theirs <- written$diagnostics
  for (key in setdiff(names(theirs), "warnings"))
    expect_identical(mine[[key]], theirs[[key]], label = key)
  draws <- read.csv(file.path(dir, "d.csv"), colClasses = c("integer", "integer", "integer", "character"))
  expect_identical(digits17(as.numeric(r$draws)), draws$rho)
})

# Both defaults (the pairwise model, exact), the chains, and the joint model
# with short chains.
matrix_cases <- list(
  list(name = "both defaults", args = list(), cli = character(0), method = "exact"),
  list(name = "mcmc", args = list(method = "mcmc"), cli = c("--method", "mcmc"), method = "mcmc"),
  list(name = "joint", args = list(model = "joint", warmup = 20, sweeps = 30, draws = TRUE),
       cli = c("--model", "joint", "--warmup", "20", "--sweeps", "30", "--draws", "DRAWS"), method = "mcmc"))
for (case in matrix_cases) test_that(sprintf("a matrix has the command line's pairs and means (%s)", case$name), {
  skip_if(program_path() == "", "POLYCHORIC_PROGRAM names no program")
  items <- c("A1", "A2", "C1", "C5")
  out <- file.path(tempfile("matrix"), "m")
  dir.create(dirname(out))
  csv <- system.file("extdata", "bfi_agreeableness_conscientiousness.csv", package = "polychoricbayes")
  status <- system2(program_path(), c("matrix", csv, "--out", out, "--items", paste(items, collapse = ","),
                                      sub("^DRAWS$", paste0(out, "-draws.csv"), case$cli), "--quiet"))
  expect_equal(status, 0L)
  written <- polychoricbayes:::.read_json(paste(readLines(paste0(out, ".json"), encoding = "UTF-8"), collapse = "\n"))

  m <- do.call(polychoric_matrix, c(list(bfi_subset(), items = items, jobs = 2), case$args))
  expect_equal(nrow(m$pairs), 6L)
  expect_identical(unique(m$pairs$method), case$method)
  for (k in seq_len(6)) {
    for (key in names(written$pairs[[k]])) {
      theirs <- written$pairs[[k]][[key]]
      mine <- m$pairs[[key]][k]
      if (is.null(theirs)) expect_true(is.na(mine), label = key)
      else expect_identical(as.vector(mine), if (is.numeric(theirs) && is.double(mine)) as.numeric(theirs) else theirs,
                            label = key)
    }
  }
  means <- do.call(rbind, lapply(written$posterior_means, as.numeric))
  expect_identical(unname(m$matrix), means)
  expect_identical(m$definiteness, written$definiteness)
  mine <- m$settings
  mine$jobs <- written$settings$jobs
  expect_identical(mine, written$settings)
  expect_identical(m$model, if (is.null(written$settings$model)) "pairwise" else written$settings$model)
  expect_identical(m$smallest_eigenvalue, written$smallest_eigenvalue_posterior)
  expect_identical(m$ordinal_alpha, written$ordinal_alpha_posterior)
  if (isTRUE(case$args$draws)) {
    # One row per chain, sweep and pair: the array's sweep, chain, pair order read along the pairs first.
    d <- read.csv(paste0(out, "-draws.csv"), colClasses = c("integer", "integer", "integer", "character",
                                                            "character", "character"))
    # The file writes the shortest digits; the package's JSON reader reads them back exactly.
    written_draws <- unlist(polychoricbayes:::.read_json(paste0("[", paste(d$rho, collapse = ","), "]")))
    expect_identical(as.vector(aperm(m$draws, c(3, 1, 2))), written_draws)
    expect_identical(dimnames(m$draws)[[3]][1], sprintf("rho[%s,%s]", d$item1[1], d$item2[1]))
  } else {
    expect_null(m$draws)
  }
})

test_that("a seed of the user's own gives the command line's draws for that seed", {
  skip_if(program_path() == "", "POLYCHORIC_PROGRAM names no program")
  dir <- tempfile("seed")
  dir.create(dir)
  x <- c(1, 2, 2, 3, 1, 3, 2, 1, 3, 2, 2, 1)
  y <- c(1, 2, 3, 3, 1, 2, 2, 1, 3, 3, 2, 2)
  data <- file.path(dir, "pair.txt")
  writeLines(c("twelve cases", "/", "3 3", "/", "id x y", "/", paste(seq_along(x), x, y), "/"), data)
  status <- system2(program_path(), c("analyse", data, "--report", file.path(dir, "r.txt"), "--summary",
                                      file.path(dir, "s.json"), "--seed", "4294967295", "--quiet"))
  expect_equal(status, 0L)
  written <- polychoricbayes:::.read_json(paste(readLines(file.path(dir, "s.json")), collapse = "\n"))
  r <- polychoric_pair(x, y, seed = 4294967295)
  expect_identical(r$record$posterior, written$posterior)
  expect_identical(r$record$seed, written$seed)
  expect_false(identical(polychoric_pair(x, y)$record$posterior, written$posterior))
})
