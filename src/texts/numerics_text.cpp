/*
 * Words two numerical failures, the first with its two values in the caller's notation.
 */
#include "texts/numerics_text.h"

namespace texts {

std::string invalidParameterText(double a, double b, const platform::RegionalSymbols& symbols)
{
    return "Invalid parameter value error...a = " + platform::formatGeneral(a, symbols) +
           "   b = " + platform::formatGeneral(b, symbols);
}

std::string bracketErrorText()
{
    // The Japanese says that the combination of upper and lower limits is not appropriate.
    return "上限と下限の組み合わせが不適切です。";
}

}  // namespace texts
