// What the joint model adds to the matrix's files: the JSON's settings say
// which model and which sampler ran and how missing answers were treated
// (where the pairwise files say "pairwise" and the one-pair method), and hold the
// posteriors of the smallest eigenvalue and of the ordinal alpha; the
// draws file holds every element of every kept matrix.
#pragma once

#include <string>

#include "matrix/joint_matrix.h"
#include "import/item_coding.h"

namespace matrix {

// The matrix's JSON (matrixJson) of a joint run, amended.
std::string jointJson(const std::string& matrixJsonText, const JointMatrixRun& run);

// .chain,.iteration,.draw,item1,item2,rho: one row per kept sweep and
// element, the chains one after the other.
std::string jointDrawsCsv(const import::ItemSet& items, const JointMatrixRun& run);

}  // namespace matrix
