// How long a matrix run will take, told before it starts. A pair of answer
// scales takes seconds, but an item chosen beyond an answer scale's size (an
// age, a score with dozens of values) makes tables whose likelihood costs far
// more, and a run of such pairs can take hours. Each pair's time comes from
// one likelihood evaluation of its own table, as the one-pair run estimates
// its own, and the pairs are spread over the run's threads.
#pragma once

#include <stop_token>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/item_coding.h"
#include "import/wide_items.h"

namespace matrix {

struct RunForecast {
    std::vector<import::WideItem> wide;  // the items that make it long (import/wide_items.h)
    double seconds = 0.0;      // the whole run, on `threads` threads
    double slowestPair = 0.0;  // the longest single pair, alone on the machine
    int threads = 1;
};

// Times a likelihood evaluation of every pair that can be estimated (a pair
// the run refuses costs nothing), on the calling thread. `jobs` as the run
// takes it: 0 for all cores. A stop request ends the timing after the pair at
// hand (a table of 1000 categories takes a second an evaluation).
RunForecast forecastRun(const import::ItemSet& items, int jobs, std::stop_token stop);

// The threads a run given `jobs` works on (0: all cores).
int runThreads(int jobs);

// Seconds still to go once `done` of `total` pairs have finished after
// `elapsed` seconds on `threads` threads; none before the first pair and
// after the last. The pairs run side by side: when the first one finishes,
// the others started with it are about as far, so the pace counts at least
// one pair per thread (every pair, when there are fewer).
std::optional<double> remainingSeconds(std::size_t done, std::size_t total, double elapsed, int threads);

// The user reads a forecast in the words of texts/forecast_text.h.

}  // namespace matrix
