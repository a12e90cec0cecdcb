# What the functions take: factors by their levels' order (unused levels
# left out), labelled vectors by their values, NA as missing; and the draws.
codes <- local({
  set.seed(7)
  x <- sample(1:4, 120, replace = TRUE)
  list(x = x, y = pmin(pmax(x + sample(-1:1, 120, replace = TRUE), 1L), 4L))
})
plain <- polychoric_pair(codes$x, codes$y)

test_that("a factor counts its levels in their order, an unused one left out", {
  levels <- c("never", "sometimes", "often", "always", "unused")
  f <- factor(levels[codes$x], levels = levels)
  labelled <- polychoric_pair(f, codes$y)
  expect_identical(labelled$record$posterior, plain$record$posterior)
  expect_equal(labelled$Kx, 4L)
})

test_that("a labelled vector is taken by its values", {
  x <- structure(as.numeric(codes$x) * 10, labels = c(low = 10, high = 40),
                 class = c("haven_labelled", "vctrs_vctr", "double"))
  expect_identical(polychoric_pair(x, codes$y)$record$posterior, plain$record$posterior)
})

test_that("missing answers are left out pair by pair", {
  r <- polychoric_pair(c(codes$x, NA, 2L), c(codes$y, 3L, NA))
  expect_equal(r$n, 120L)
  expect_identical(r$record$posterior, plain$record$posterior)
})

test_that("draws come one column per chain, for the posterior package too", {
  r <- polychoric_pair(codes$x, codes$y, draws = TRUE)
  expect_equal(dim(r$draws), c(3000L, 4L))
  expect_equal(r$record$posterior$draws, length(r$draws))
  skip_if_not_installed("posterior")
  d <- posterior::as_draws_df(r)
  expect_equal(posterior::nchains(d), 4L)
  expect_identical(as.numeric(d$rho), as.numeric(r$draws))
})
