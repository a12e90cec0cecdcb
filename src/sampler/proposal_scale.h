// The factor by which the tuning rescales the proposal standard deviation
// after a cycle, from that cycle's acceptance rate.
#pragma once

#include <cstdint>

namespace MyMCMC {

// 1 for a rate in [0.3, 0.5] (or not a number); otherwise a factor that
// moves the rate towards that range, and ck is raised by 1 to ask for
// another cycle.
double scale_sgm(double acpt_r, std::int32_t& ck);

}  // namespace MyMCMC
