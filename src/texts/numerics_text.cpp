/*
 * Builds the messages for two numerical failures; only the parameter message holds figures,
 * written in the caller's regional symbols.
 */
#include "texts/numerics_text.h"

namespace texts {

std::string invalidParameterText(const rnp2to191::InvalidParameterError& e, const platform::RegionalSymbols& symbols)
{
    return "Invalid parameter value error...a = " + platform::formatGeneral(e.a, symbols) +
           "   b = " + platform::formatGeneral(e.b, symbols);
}

std::string bracketErrorText()
{
    return "上限と下限の組み合わせが不適切です。";
}

}  // namespace texts
