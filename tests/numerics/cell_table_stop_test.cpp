// A stop request is seen inside the cell table: once it is made, no further
// cell is computed and the table says it was stopped, in every mode.
#include <gtest/gtest.h>

#include <cmath>
#include <stop_token>
#include <vector>

#include "numerics/cell_table.h"

namespace {

std::vector<double> evenThresholds(int k)
{
    std::vector<double> c;
    for (int j = 1; j < k; ++j)
        c.push_back(-2.0 + 4.0 * j / k);
    return c;
}

TEST(CellTableStop, RequestedStopLeavesTheTableStoppedAndOtherwiseComplete)
{
    const std::vector<double> c = evenThresholds(60);
    for (const cmmn::CellEvaluation how :
         {cmmn::CellEvaluation::AsWritten, cmmn::CellEvaluation::Batched, cmmn::CellEvaluation::Fast,
          cmmn::CellEvaluation::Shared, cmmn::CellEvaluation::SharedParallel}) {
        std::stop_source source;
        const cmmn::CalcPxy running(0.3, 60, 60, c.data(), c.data(), how, nullptr, source.get_token());
        EXPECT_FALSE(running.stopped);
        double sum = 0.0;
        for (int k = 0; k < 60; ++k)
            for (int h = 0; h < 60; ++h)
                sum += running.P[k][h];
        EXPECT_NEAR(sum, 1.0, 1e-9);

        source.request_stop();
        const cmmn::CalcPxy stopped(0.3, 60, 60, c.data(), c.data(), how, nullptr, source.get_token());
        EXPECT_TRUE(stopped.stopped) << static_cast<int>(how);
    }
}

}  // namespace
