// Counts heap allocations through a replacement of the global operator new,
// active only inside a counting scope.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "numerics/cell_table.h"
#include "numerics/normal.h"
#include "numerics/rectangle_probabilities.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

struct CountingScope {
    CountingScope()
    {
        allocations = 0;
        counting = true;
    }
    ~CountingScope() { counting = false; }
};

}  // namespace

void* operator new(std::size_t size)
{
    if (counting) {
        ++allocations;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

TEST(Allocation, OnlyTheCellTableAllocatesThreePlusKx)
{
    const double cx[] = {-1.0, -0.2, 0.5, 1.3};
    const double cy[] = {-0.4, 0.6};
    {
        CountingScope scope;
        volatile double sink = cmmn::Cum_NormalKC(1.3) + cmmn::CalcPpp(0.4, -0.5, 0.2)
                               + cmmn::CalcPcc(0.4, -0.5, 0.2, 0.1, 0.9) + cmmn::CalcPnc(-0.7, 0.3, -1.0, 1.0);
        (void)sink;
        EXPECT_EQ(allocations, 0);
    }
    // The serial modes: the task pool of the parallel one creates its worker
    // threads' structures lazily through the same operator new, which would
    // be counted here although it is not the table's. The parallel mode runs
    // the same per-cell code.
    for (const cmmn::CellEvaluation how :
         {cmmn::CellEvaluation::AsWritten, cmmn::CellEvaluation::Batched, cmmn::CellEvaluation::Shared}) {
        CountingScope scope;
        const cmmn::CalcPxy table(0.3, 5, 3, cx, cy, how);
        EXPECT_EQ(allocations, 3 + 5);
    }
}

}  // namespace
