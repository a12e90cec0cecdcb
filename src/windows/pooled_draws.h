// The pooled posterior draws that the graph window draws: written once by the
// window front end from its finished analysis, before the graph window opens,
// and read by that window alone. The analysis engine keeps its own draws and
// never touches these.
#pragma once

#include <vector>

namespace cmmn {

inline int n_smpls = 0;
inline std::vector<double> smpls_rho;  // n_smpls draws, ascending

}  // namespace cmmn
