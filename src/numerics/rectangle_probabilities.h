#pragma once

// Probabilities that a standard bivariate normal pair (X, Y) with correlation
// vrho falls into a rectangle. The two letters after CalcP give the sides of X
// and Y: p the variable exceeds its bound, c it lies between two bounds (the
// smaller passed first), n it lies below its bound. va* are bounds on X, vb*
// bounds on Y. Need -1 < vrho < 1 and finite bounds. Each call integrates on
// its own stack (accuracy 1e-10, depth limit 5) and allocates nothing.
// `how` only chooses how the nodes are evaluated; the result is the same.
// With `limitHits` given, the number of subintervals the integrator accepted
// at its depth limit without meeting its accuracy is added to it.

#include <cstdint>

#include "numerics/evaluation.h"

namespace cmmn {

double CalcPpp(double vrho, double va, double vb, NodeEvaluation how = NodeEvaluation::Batched,
              std::int32_t* limitHits = nullptr);
double CalcPpc(double vrho, double va, double vb1, double vb2, NodeEvaluation how = NodeEvaluation::Batched,
              std::int32_t* limitHits = nullptr);
double CalcPpn(double vrho, double va, double vb, NodeEvaluation how = NodeEvaluation::Batched,
              std::int32_t* limitHits = nullptr);
double CalcPcp(double vrho, double va1, double va2, double vb, NodeEvaluation how = NodeEvaluation::Batched,
              std::int32_t* limitHits = nullptr);
double CalcPcc(double vrho, double va1, double va2, double vb1, double vb2, NodeEvaluation how = NodeEvaluation::Batched,
              std::int32_t* limitHits = nullptr);
double CalcPcn(double vrho, double va1, double va2, double vb, NodeEvaluation how = NodeEvaluation::Batched,
              std::int32_t* limitHits = nullptr);
double CalcPnp(double vrho, double va, double vb, NodeEvaluation how = NodeEvaluation::Batched,
              std::int32_t* limitHits = nullptr);
double CalcPnc(double vrho, double va, double vb1, double vb2, NodeEvaluation how = NodeEvaluation::Batched,
              std::int32_t* limitHits = nullptr);
double CalcPnn(double vrho, double va, double vb, NodeEvaluation how = NodeEvaluation::Batched,
              std::int32_t* limitHits = nullptr);

}  // namespace cmmn
