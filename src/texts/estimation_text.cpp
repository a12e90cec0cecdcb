/*
 * Puts a failed estimation into one line. failureLine joins the stage to the reason, and the
 * reason comes from dataFaultText or chainFaultText according to which alternative the cause
 * holds. The texts written here for a reason are fragments without a full stop, so they can follow
 * a prefix.
 */
#include "texts/estimation_text.h"

#include <type_traits>

#include "texts/numerics_text.h"

namespace texts {

std::string dataFaultText(engine::DataFault fault)
{
    using engine::DataFault;
    switch (fault) {
    case DataFault::tooFewCategories: return "each variable needs at least two categories";
    case DataFault::casesNotTable: return "the number of cases does not match the table";
    case DataFault::casesNotCodes: return "the number of cases does not match the codes";
    case DataFault::thresholdsNotCategories: return "the number of thresholds does not match the categories";
    case DataFault::codeOutOfRange: return "a category code lies outside its range";
    case DataFault::correlationNotANumber: return "the correlation of the codes is not a number";
    }
    return {};
}

std::string chainFaultText(const MyMCMC::ChainFault& fault, const platform::RegionalSymbols& symbols)
{
    // Each alternative gets its own instance of the lambda, and if constexpr discards the other
    // branches, so f.a or f.function need exist only in the type named there. An alternative
    // without a branch still compiles and falls to the last text, so a new fault type needs its
    // branch added by hand.
    return std::visit(
        [&symbols](const auto& f) -> std::string {
            using F = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<F, MyMCMC::GammaParameterFault>)
                return invalidParameterText(f.a, f.b, symbols);
            else if constexpr (std::is_same_v<F, MyMCMC::BracketFault>)
                return bracketErrorText();
            else if constexpr (std::is_same_v<F, MyMCMC::DomainFault>)
                return "a numerical function was given a value outside its domain (" + f.function + ": "
                       + f.parameter + " = " + platform::formatGeneral(f.value, symbols) + ")";
            else if constexpr (std::is_same_v<F, MyMCMC::OutOfMemory>)
                return "out of memory";
            else if constexpr (std::is_same_v<F, MyMCMC::ThreadNotStarted>)
                return "could not start its thread (" + f.systemReason + ")";
            else
                return "an unexpected error in the program";
        },
        fault);
}

std::string failureLine(const engine::Failure& f, const platform::RegionalSymbols& symbols)
{
    using W = engine::Failure::Where;
    // A cause that is no DataFault must hold a ChainFault, or std::get throws
    // std::bad_variant_access.
    const std::string why = std::holds_alternative<engine::DataFault>(f.cause)
                                ? dataFaultText(std::get<engine::DataFault>(f.cause))
                                : chainFaultText(std::get<MyMCMC::ChainFault>(f.cause), symbols);
    std::string where;
    // A data fault gets no prefix. Running out of memory with f.chain at 2 gives "The estimation
    // failed: Main MCMC-2: out of memory".
    switch (f.where) {
    case W::data: break;
    case W::tuning: where = "tuning: "; break;
    case W::mainChain: where = "Main MCMC-" + platform::formatInteger(f.chain, symbols) + ": "; break;
    case W::mainStage: where = "main stage: "; break;
    }
    return "The estimation failed: " + where + why;
}

}  // namespace texts
