// The standard normal truncated to an interval, for the latent values of a
// data augmentation: each draw is exact (a rejection sampler), whatever the
// interval, also far in a tail where inverting the distribution function
// would lose every digit. The proposals follow C. P. Robert, "Simulation of
// truncated normal variables", Statistics and Computing 5 (1995) 121-125:
// a normal draw for a wide interval around 0, a uniform one on a narrow
// interval, a translated exponential one in a tail.
#pragma once

#include "random/rnp2to191.h"

namespace rnp2to191 {

// A standard normal variate conditioned on lower < z < upper; either bound
// may be infinite. Needs lower < upper (std::invalid_argument otherwise).
double truncatedNormal(RNP2to191& rn, double lower, double upper);

}  // namespace rnp2to191
