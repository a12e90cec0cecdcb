/*
 * Parses JSON text and rebuilds it as R values, from the outside in. Objects become named lists;
 * an array whose entries are of one scalar kind becomes a plain vector with NA for null, and other
 * arrays become lists, converted entry by entry.
 */
#include "json_to_r.h"

#include <nlohmann/json.hpp>

#include <climits>

namespace {

using nlohmann::json;

// Nulls are passed over, but at least one real entry must match: an array of nulls alone has no
// kind and becomes a list.
bool allOf(const json& a, bool (json::*is)() const noexcept)
{
    bool any = false;
    for (const json& v : a) {
        if (v.is_null())
            continue;
        if (!(v.*is)())
            return false;
        any = true;
    }
    return any;
}

// INT_MIN is left out because R uses it for NA. Unsigned values are tested first, since a huge one
// could turn negative as int64.
bool fitsInteger(const json& v)
{
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    return v.is_number_integer() && v.get<std::int64_t>() > INT_MIN && v.get<std::int64_t>() <= INT_MAX;
}

SEXP convert(const json& v)
{
    if (v.is_object()) {
        Rcpp::List out(v.size());
        Rcpp::CharacterVector names(v.size());
        R_xlen_t k = 0;
        for (auto it = v.begin(); it != v.end(); ++it, ++k) {
            out[k] = convert(it.value());
            names[k] = Rcpp::String(it.key(), CE_UTF8);
        }
        out.attr("names") = names;
        return out;
    }
    if (v.is_array()) {
        const auto n = static_cast<R_xlen_t>(v.size());
        // One fraction or wide number makes the whole vector double: [1, null, 3] stays integer,
        // [1, 2.5] does not.
        bool integers = n > 0;
        for (const json& e : v)
            integers = integers && (e.is_null() || fitsInteger(e));
        if (n > 0 && allOf(v, &json::is_number)) {
            if (integers && !allOf(v, &json::is_number_float)) {
                Rcpp::IntegerVector out(n);
                for (R_xlen_t k = 0; k < n; ++k)
                    out[k] = v[k].is_null() ? NA_INTEGER : v[k].get<int>();
                return out;
            }
            Rcpp::NumericVector out(n);
            for (R_xlen_t k = 0; k < n; ++k)
                out[k] = v[k].is_null() ? NA_REAL : v[k].get<double>();
            return out;
        }
        if (n > 0 && allOf(v, &json::is_string)) {
            Rcpp::CharacterVector out(n);
            for (R_xlen_t k = 0; k < n; ++k)
                out[k] = v[k].is_null() ? Rcpp::String(NA_STRING) : Rcpp::String(v[k].get<std::string>(), CE_UTF8);
            return out;
        }
        if (n > 0 && allOf(v, &json::is_boolean)) {
            Rcpp::LogicalVector out(n);
            for (R_xlen_t k = 0; k < n; ++k)
                out[k] = v[k].is_null() ? NA_LOGICAL : static_cast<int>(v[k].get<bool>());
            return out;
        }
        // Mixed, nested and empty arrays end here.
        Rcpp::List out(n);
        for (R_xlen_t k = 0; k < n; ++k)
            out[k] = convert(v[k]);
        return out;
    }
    if (v.is_null())
        return R_NilValue;
    if (v.is_boolean())
        return Rcpp::wrap(v.get<bool>());
    // Must come before the general number test, which integers would pass too.
    if (fitsInteger(v))
        return Rcpp::wrap(v.get<int>());
    if (v.is_number())
        return Rcpp::wrap(v.get<double>());
    return Rcpp::wrap(Rcpp::String(v.get<std::string>(), CE_UTF8));
}

}  // namespace

// Malformed text makes parse() throw.
SEXP jsonToR(const std::string& text) { return convert(json::parse(text)); }
