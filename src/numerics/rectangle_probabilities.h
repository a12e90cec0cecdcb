#pragma once

// Probabilities that a standard bivariate normal pair (X, Y) with correlation
// vrho falls into a rectangle. The two letters after CalcP give the sides of X
// and Y: p the variable exceeds its bound, c it lies between two bounds (the
// smaller passed first), n it lies below its bound. va* are bounds on X, vb*
// bounds on Y. Need -1 < vrho < 1 and finite bounds. Each call integrates on
// its own stack (accuracy 1e-10, depth limit 5) and allocates nothing.
// `how` only chooses how the nodes are evaluated; the result is the same.

#include "numerics/evaluation.h"

namespace cmmn {

double CalcPpp(double vrho, double va, double vb, NodeEvaluation how = NodeEvaluation::Batched);
double CalcPpc(double vrho, double va, double vb1, double vb2, NodeEvaluation how = NodeEvaluation::Batched);
double CalcPpn(double vrho, double va, double vb, NodeEvaluation how = NodeEvaluation::Batched);
double CalcPcp(double vrho, double va1, double va2, double vb, NodeEvaluation how = NodeEvaluation::Batched);
double CalcPcc(double vrho, double va1, double va2, double vb1, double vb2, NodeEvaluation how = NodeEvaluation::Batched);
double CalcPcn(double vrho, double va1, double va2, double vb, NodeEvaluation how = NodeEvaluation::Batched);
double CalcPnp(double vrho, double va, double vb, NodeEvaluation how = NodeEvaluation::Batched);
double CalcPnc(double vrho, double va, double vb1, double vb2, NodeEvaluation how = NodeEvaluation::Batched);
double CalcPnn(double vrho, double va, double vb, NodeEvaluation how = NodeEvaluation::Batched);

}  // namespace cmmn
