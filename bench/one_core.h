// The benchmarks' runs on one core: a reference that does not depend on how
// many cores the machine has free, and that the machine's other load
// disturbs less.
#pragma once

#include <sched.h>

// Keeps this thread, and the threads it starts, on the core it runs on until
// destroyed: an estimation started meanwhile runs on that one core, its four
// main chains included.
class OneCore {
public:
    OneCore()
    {
        sched_getaffinity(0, sizeof saved_, &saved_);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneCore() { sched_setaffinity(0, sizeof saved_, &saved_); }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;

private:
    cpu_set_t saved_;
};
