/*
 * Runs checkDisplay over a table of environments: three null or empty values are refused, and a
 * single filled one is enough to pass.
 */
#include "app/display_check.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayCheck, OnlyAMissingDisplayWithNoChosenPlatformIsRefused)
{
    const struct {
        app::DisplayEnvironment env;
        bool refused;
    } rows[] = {
        {{nullptr, nullptr, nullptr}, true},
        {{"", "", ""}, true},  // set but empty is as good as unset
        {{nullptr, ":99", nullptr}, false},
        {{nullptr, nullptr, "wayland-0"}, false},
        {{"offscreen", nullptr, nullptr}, false},
        {{"", ":0", ""}, false},
    };
    // Every row checks the verdict; the message is looked at only for refusals, where it must be
    // one line that names the problem and gives the xvfb-run command.
    for (const auto& row : rows) {
        const std::optional<app::NoDisplay> problem = app::checkDisplay(row.env);
        EXPECT_EQ(problem.has_value(), row.refused)
            << (row.env.x11Display ? row.env.x11Display : "(unset)");
        if (problem) {
            EXPECT_NE(problem->message.find("no display"), std::string::npos) << problem->message;
            EXPECT_NE(problem->message.find("xvfb-run -a polychoric-bayes"), std::string::npos);
            EXPECT_EQ(problem->message.find('\n'), std::string::npos);
        }
    }
}

}  // namespace
