// For the exp/log benchmark only: its build of the engine takes exp, log and
// pow from the C library while cLibrary is true, so that the engine's own and
// the library's are measured in one run.
#pragma once

#include <atomic>

namespace cmmn::exp_log_switch {

extern bool cLibrary;

// While counting (and cLibrary), every call also computes the engine's own
// value and counts the values that differ.
extern bool counting;
extern std::atomic<long long> calls;
extern std::atomic<long long> differing;

}  // namespace cmmn::exp_log_switch
