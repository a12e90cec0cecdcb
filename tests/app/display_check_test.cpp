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
    for (const auto& row : rows) {
        const auto message = app::noDisplayMessage(row.env);
        EXPECT_EQ(message.has_value(), row.refused)
            << (row.env.x11Display ? row.env.x11Display : "(unset)");
        if (message) {
            EXPECT_NE(message->find("no display"), std::string::npos) << *message;
            EXPECT_NE(message->find("xvfb-run -a polychoric-bayes"), std::string::npos);
            EXPECT_EQ(message->find('\n'), std::string::npos);
        }
    }
}

}  // namespace
