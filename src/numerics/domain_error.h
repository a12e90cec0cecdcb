// A numerical function given an argument outside its domain. That is a broken
// precondition (platform/failure.h), thrown from the top of the function, and
// it carries what failed as values, as Stan's checks do: the function, the
// parameter and the value. It holds no sentence; a front end that shows it
// words it (texts/estimation_text.h).
#pragma once

#include <stdexcept>

namespace cmmn {

class DomainError : public std::invalid_argument {
public:
    DomainError(const char* function, const char* parameter, double value)
        : std::invalid_argument(function), function(function), parameter(parameter), value(value)
    {
    }
    const char* function;   // as a developer finds it: "cmmn::BivariateNormal"
    const char* parameter;  // the argument's name in that function: "rho"
    double value;           // the value it was given
};

}  // namespace cmmn
