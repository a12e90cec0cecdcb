// For the exp/log benchmark only: its build of the engine takes exp, log and
// pow from the C library while cLibrary is true, so that the engine's own and
// the library's are measured in one run.
#pragma once

namespace cmmn::exp_log_switch {

extern bool cLibrary;

}  // namespace cmmn::exp_log_switch
