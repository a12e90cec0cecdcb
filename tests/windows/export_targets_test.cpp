#include "windows/export_targets.h"

#include <gtest/gtest.h>

namespace {

// A file of an earlier export chosen in the dialog stands for its prefix, so
// that its three files are replaced rather than three new ones made beside.
TEST(ExportTargets, AChosenOutputFileStandsForItsPrefix)
{
    const struct {
        const char* chosen;
        const char* prefix;
    } cases[] = {
        {"/data/bfi-pairs.csv", "/data/bfi"},
        {"/data/bfi-matrix.csv", "/data/bfi"},
        {"/data/bfi.json", "/data/bfi"},
        {"C:/data/BFI-PAIRS.CSV", "C:/data/BFI"},
        {"/data/bfi", "/data/bfi"},
        {"/data/bfi.csv", "/data/bfi.csv"},            // the data file's own name: not an output's
        {"/data/bfi-pairs.csv.bak", "/data/bfi-pairs.csv.bak"},
        {"/data/-pairs.csv", "/data/-pairs.csv"},      // no prefix before the ending
        {"/data/x.json/notes", "/data/x.json/notes"},  // the ending of a folder is not the name's
    };
    for (const auto& c : cases)
        EXPECT_EQ(windows::exportPrefix(QString::fromUtf8(c.chosen)).toStdString(), c.prefix) << c.chosen;
}

}  // namespace
