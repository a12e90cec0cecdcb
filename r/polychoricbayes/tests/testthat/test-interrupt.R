# Ctrl-C stops a run soon, and R gets its interrupt condition, not a crash:
# a child R session runs the whole matrix on one thread (a minute's work
# with the pairs' chains, more with the joint chains, which the stop
# reaches within a sweep) and is sent SIGINT once it has begun.
for (options in c("method = 'mcmc'", "model = 'joint'"))
test_that(sprintf("an interrupt stops a matrix within a few seconds (%s)", options), {
  skip_on_os("windows")
  dir <- tempfile("interrupt")
  dir.create(dir)
  script <- file.path(dir, "run.R")
  writeLines(c(
    "library(polychoricbayes)",
    sprintf("bfi <- read.csv(%s)", deparse(system.file("extdata", "bfi_agreeableness_conscientiousness.csv",
                                                           package = "polychoricbayes"))),
    sprintf("writeLines(as.character(Sys.getpid()), %s)", deparse(file.path(dir, "pid"))),
    sprintf("ended <- tryCatch({ polychoric_matrix(bfi, jobs = 1, %s); 'finished' }, interrupt = function(e) 'interrupted')", options),
    sprintf("writeLines(c(ended, format(as.numeric(Sys.time()), digits = 15)), %s)", deparse(file.path(dir, "end")))),
    script)
  system2(file.path(R.home("bin"), "Rscript"), script, wait = FALSE)
  for (i in 1:300) if (file.exists(file.path(dir, "pid"))) break else Sys.sleep(0.1)
  pid <- as.integer(readLines(file.path(dir, "pid")))
  Sys.sleep(1.5)
  sent <- as.numeric(Sys.time())
  tools::pskill(pid, tools::SIGINT)
  for (i in 1:600) if (file.exists(file.path(dir, "end"))) break else Sys.sleep(0.1)
  end <- readLines(file.path(dir, "end"))
  expect_equal(end[1], "interrupted")
  # The stop ends it at once; the margin is for a loaded machine.
  expect_lt(as.numeric(end[2]) - sent, 10)
})
