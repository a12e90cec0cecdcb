// How the posterior of rho is computed: by the four Metropolis chains, or
// exactly by quadrature of the one-dimensional posterior
// (engine/exact_posterior.h).
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Method {
    mcmc,
    exact,
};

// "mcmc" or "exact", as the command line takes it and the files write it.
constexpr const char* methodName(Method m)
{
    return m == Method::exact ? "exact" : "mcmc";
}

constexpr std::optional<Method> methodNamed(std::string_view name)
{
    if (name == "exact")
        return Method::exact;
    if (name == "mcmc")
        return Method::mcmc;
    return std::nullopt;
}

}  // namespace engine
