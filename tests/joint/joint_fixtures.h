// Data of the joint model's tests drawn from a known latent correlation
// matrix, on a stream of the generator far from the chains' streams.
#pragma once

#include <Eigen/Dense>

#include <cmath>
#include <cstdint>
#include <vector>

#include "joint/joint_data.h"
#include "joint/joint_sampler.h"
#include "random/rnp2to191.h"

namespace joint::fixtures {

// A stream 2^100 * 1000 steps into the generator.
inline rnp2to191::RNP2to191 fixtureStream(std::int32_t extra = 0)
{
    rnp2to191::RNP2to191 rn;
    for (std::int32_t i = 0; i < 1000 + extra; ++i)
        rn.Jump2toj(100);
    return rn;
}

// Cases of z ~ N(0, R) (R p x p, row after row, positive definite) cut at
// the thresholds; each answer missing with probability `missing`.
inline JointData simulate(rnp2to191::RNP2to191& rn, const std::vector<double>& r,
                          const std::vector<std::vector<double>>& thresholds, std::int32_t cases, double missing)
{
    const std::int32_t p = static_cast<std::int32_t>(thresholds.size());
    // The Cholesky factor of R, written here.
    std::vector<double> l(static_cast<std::size_t>(p) * p, 0.0);
    for (std::int32_t j = 0; j < p; ++j)
        for (std::int32_t i = j; i < p; ++i) {
            double s = r[i * p + j];
            for (std::int32_t k = 0; k < j; ++k)
                s -= l[i * p + k] * l[j * p + k];
            l[i * p + j] = i == j ? std::sqrt(s) : s / l[j * p + j];
        }
    JointData data;
    data.cases = cases;
    for (const auto& t : thresholds)
        data.categories.push_back(static_cast<std::int32_t>(t.size()) + 1);
    data.codes.assign(p, std::vector<std::int32_t>(cases, 0));
    std::vector<double> e(p);
    for (std::int32_t c = 0; c < cases; ++c) {
        for (double& v : e)
            v = rn.normal();
        for (std::int32_t i = 0; i < p; ++i) {
            double z = 0.0;
            for (std::int32_t k = 0; k <= i; ++k)
                z += l[i * p + k] * e[k];
            std::int32_t code = 1;
            for (double t : thresholds[i])
                code += z > t ? 1 : 0;
            const bool lost = rn.uni() < missing;
            data.codes[i][c] = lost ? 0 : code;
        }
    }
    return data;
}

// One element's draws of every chain.
inline std::vector<std::vector<double>> elementChains(const JointRun& run, std::int32_t e, std::int32_t elements)
{
    std::vector<std::vector<double>> out;
    for (const auto& chain : run.chains) {
        std::vector<double> x;
        for (std::size_t s = e; s < chain.rho.size(); s += elements)
            x.push_back(chain.rho[s]);
        out.push_back(std::move(x));
    }
    return out;
}

// R of Sigma ~ inverse-Wishart(p + 1, I): W ~ Wishart(p + 1, I) by
// Bartlett's decomposition W = L L', L lower with chi(p + 1 - i) on the
// diagonal and normals below, then Sigma = W^-1 scaled to unit diagonal.
inline std::vector<double> priorDraw(rnp2to191::RNP2to191& rn, int p)
{
    Eigen::MatrixXd l = Eigen::MatrixXd::Zero(p, p);
    for (int i = 0; i < p; ++i) {
        l(i, i) = std::sqrt(rn.gamma((p + 1.0 - i) / 2.0, 2.0));
        for (int j = 0; j < i; ++j)
            l(i, j) = rn.normal();
    }
    const Eigen::MatrixXd sigma = (l * l.transpose()).inverse();
    std::vector<double> r(static_cast<std::size_t>(p) * p);
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < p; ++j)
            r[i * p + j] = sigma(i, j) / std::sqrt(sigma(i, i) * sigma(j, j));
    return r;
}

}  // namespace joint::fixtures
