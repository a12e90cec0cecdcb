# Columns that cannot be used and choices this engine does not offer give
# conditions of the package's class, naming the column in the command
# line's words.
refusal_of <- function(expr) tryCatch(expr, polychoricbayes_refusal = function(e) conditionMessage(e))

test_that("refusals name the column", {
  data <- data.frame(q1 = c(1, 2, 1, 2), q2 = c(2, 1, 2, 2), same = c(3, 3, 3, NA), word = c("a", "b", "a", "b"))
  cases <- list(
    list(function() polychoric_pair(data$q1, data$same), "pair: column 2 (data$same) has a single observed value (3)"),
    list(function() polychoric_pair(data$word, data$q1),
         "pair: case 1, column 1 (data$word): \"a\" is neither a whole number nor a labelled value"),
    list(function() polychoric_matrix(data, items = c("q1", "word")),
         "data: case 1, column 4 (word): \"a\" is neither a whole number nor a labelled value"),
    list(function() polychoric_matrix(data, items = c("q1", "same")),
         "data: column 3 (same) has a single observed value (3)"),
    list(function() polychoric_matrix(data, items = c("q1", "q9")), "data: there is no column named \"q9\""),
    list(function() polychoric_matrix(data[, c("q1", "word")]), "1 column is an item; a matrix needs at least two."),
    list(function() polychoric_matrix(as.data.frame(matrix(c(1, 2, 1), 3, 201)), model = "joint"),
         "201 items; the joint model takes at most 200. Use --model pairwise for more."),
    list(function() polychoric_matrix(data, model = "joint", method = "mcmc"),
         "method belongs to the pairwise model: the joint model has its own chains."),
    list(function() polychoric_matrix(data, warmup = 10), "warmup belongs to the joint model: add model = \"joint\"."),
    list(function() polychoric_matrix(data, draws = TRUE), "draws belongs to the joint model: add model = \"joint\"."),
    list(function() polychoric_matrix(data, model = "joint", sweeps = 1),
         "sweeps 1: give the kept sweeps per chain as a whole number from 2 to 10000000, such as "),
    list(function() polychoric_pair(data$q1, data$q2, seed = 0), "seed 0: give the seed as a whole number"))
  for (case in cases) {
    message <- refusal_of(case[[1]]())
    expect_true(is.character(message) && grepl(case[[2]], message, fixed = TRUE), label = case[[2]])
  }
})
