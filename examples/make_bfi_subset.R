# Writes bfi_agreeableness_conscientiousness.csv: the first 400 respondents of
# psych's bfi data (Debian package r-cran-psych, GPL-2+), the five
# agreeableness and five conscientiousness items (answers 1-6) and age.
# Missing answers are empty fields. Run: Rscript examples/make_bfi_subset.R
library(psych)
subset <- bfi[1:400, c("A1", "A2", "A3", "A4", "A5", "C1", "C2", "C3", "C4", "C5", "age")]
write.csv(subset, "examples/bfi_agreeableness_conscientiousness.csv", row.names = FALSE, na = "", quote = FALSE)
