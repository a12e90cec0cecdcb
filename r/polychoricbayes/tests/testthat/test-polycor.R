# The model check's ML estimate of each pair against polycor's two-step
# estimate (thresholds from the margins, then the maximum likelihood rho),
# on each pair's complete cases of the shipped bfi subset.
test_that("the ML estimates agree with polycor's two-step estimates to 1e-4", {
  skip_if_not_installed("polycor")
  bfi <- bfi_subset()
  pairs <- bfi_matrix()$pairs
  expect_equal(nrow(pairs), 45L)
  for (k in seq_len(nrow(pairs))) {
    x <- bfi[[pairs$item1[k]]]
    y <- bfi[[pairs$item2[k]]]
    both <- !is.na(x) & !is.na(y)
    expect_equal(pairs$n[k], sum(both))
    reference <- polycor::polychor(x[both], y[both], ML = FALSE)
    expect_lt(abs(pairs$ml_estimate[k] - reference), 1e-4)
  }
})

test_that("the matrix is symmetric with the item names and its skipped column", {
  m <- bfi_matrix()
  expect_equal(dimnames(m$matrix), list(c(paste0("A", 1:5), paste0("C", 1:5)), c(paste0("A", 1:5), paste0("C", 1:5))))
  expect_identical(m$matrix, t(m$matrix))
  expect_equal(unname(diag(m$matrix)), rep(1, 10))
  expect_equal(m$skipped$name, "age")
  expect_true(m$definiteness$positive_definite)
  expect_identical(m$matrix["A1", "A2"], m$pairs$mean[m$pairs$item1 == "A1" & m$pairs$item2 == "A2"])
})
