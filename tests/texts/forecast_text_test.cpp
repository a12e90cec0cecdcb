// A matrix run's forecast in words: the wide items named, the time rounded
// to what a user plans by, the decimals in the user's symbols.
#include "texts/forecast_text.h"

#include <gtest/gtest.h>

namespace {

// Checks how durationText rounds a run time and chooses its unit, and how forecastText builds that
// duration into a sentence about wide items and threads.
TEST(ForecastText, DurationsInWordsFollowTheUsersSymbols)
{
    platform::RegionalSymbols comma;
    comma.decimalSeparator = ",";
    // The values sit at the changes of unit. 89.4 stays in seconds, but 90.0 is 1.5 minutes and
    // rounds up to 2; 5399.0 is 89.98 minutes and reads 90, and 5400.0 becomes 1.5 hours. 0.2
    // would round to zero, so it reads 1 second.
    const struct {
        double seconds;
        const char* plain;
        const char* regional;
    } cases[] = {
        {0.2, "about 1 second", "about 1 second"},
        {40.4, "about 40 seconds", "about 40 seconds"},
        {89.4, "about 89 seconds", "about 89 seconds"},
        {90.0, "about 2 minutes", "about 2 minutes"},
        {725.0, "about 12 minutes", "about 12 minutes"},
        {5399.0, "about 90 minutes", "about 90 minutes"},
        {5400.0, "about 1.5 hours", "about 1,5 hours"},
        {9000.0, "about 2.5 hours", "about 2,5 hours"},
    };
    // Only hours carry a decimal, so only the last two rows differ between the two notations.
    for (const auto& c : cases) {
        EXPECT_EQ(texts::durationText(c.seconds, {}), c.plain) << c.seconds;
        EXPECT_EQ(texts::durationText(c.seconds, comma), c.regional) << c.seconds;
    }
}

TEST(ForecastText, TheSentenceNamesTheWideItemsAndTheThreads)
{
    std::vector<import::WideItem> wide{{"age", 57}};
    EXPECT_EQ(texts::forecastText(wide, 725.0, 8, {}),
              "The chosen item age (57 categories) has more categories than an answer scale's 20: "
              "the run will take about 12 minutes on 8 threads.");
    // Three items bring in the comma, the "and" and the plural verb, while one thread brings in
    // the singular.
    wide.push_back({"score", 31});
    wide.push_back({"id", 400});
    EXPECT_EQ(texts::forecastText(wide, 725.0, 1, {}),
              "The chosen items age (57 categories), score (31 categories) and id (400 categories) have more "
              "categories than an answer scale's 20: the run will take about 12 minutes on 1 thread.");
}

}  // namespace
