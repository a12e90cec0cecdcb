// The pooled posterior draws of one analysis run: written once, after all
// main chains have ended, then read by the summary and the graph window.
#pragma once

#include <vector>

namespace cmmn {

inline int n_smpls = 0;
inline std::vector<double> smpls_rho;  // n_smpls draws, ascending once pooled

}  // namespace cmmn
