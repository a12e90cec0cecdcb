// The width of the terminal behind a stream, as the kernel gives it.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/pseudo_terminal.h"

namespace {

TEST(TerminalColumns, ATerminalsWidthFollowsItsResizing)
{
    testsupport::PseudoTerminal tty(37);
    EXPECT_EQ(platform::terminalColumns(tty.terminal()), 37u);
    tty.resize(132);
    EXPECT_EQ(platform::terminalColumns(tty.terminal()), 132u);
    // Never given a size: nothing to go by.
    tty.resize(0);
    EXPECT_EQ(platform::terminalColumns(tty.terminal()), std::nullopt);
}

TEST(TerminalColumns, AFileHasNoWidth)
{
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(platform::terminalColumns(f), std::nullopt);
    std::fclose(f);
}

}  // namespace
