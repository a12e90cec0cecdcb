library(testthat)
library(polychoricbayes)
test_check("polychoricbayes")
