// JSON text as R values: an object a named list, an array of numbers (and
// nulls) a numeric or integer vector with NA for null, an array of strings
// a character vector, of booleans a logical one, any other array a list.
// Numbers read back as the doubles that were written.
#pragma once

#include <Rcpp.h>

#include <string>

SEXP jsonToR(const std::string& text);
