/*
 * Sets up, runs and frees one chain. Both kinds of input pass through InitFromTable, which
 * allocates the arrays and places the generator; do_mcmc then fills rho from left to right, asking
 * LProbAll for the log-likelihood of proposals inside (-1, 1), and ClearMe releases what the
 * set-up took. The seed has to be set before the set-up, while the stop token and progress are
 * read during the run. The set-up overwrites its pointers without freeing them, so an object is
 * set up again only after ClearMe.
 */
#include "sampler/mcmc_polychoric.h"

#include "numerics/cell_table.h"
#include "sampler/floor_cap.h"

namespace MyMCMC {

namespace {

// Closes the progress when an exception leaves the run; the normal path
// closes it itself so that a failing close still reaches the caller.
class ProgressCloser {
public:
    explicit ProgressCloser(ChainProgress* p) : p_(p) {}
    ~ProgressCloser()
    {
        if (!p_)
            return;
        try {
            p_->ended();
        } catch (...) {
            // Already unwinding: the first failure is the one to report.
        }
    }
    ChainProgress* release()
    {
        ChainProgress* p = p_;
        p_ = nullptr;
        return p;
    }
    ProgressCloser(const ProgressCloser&) = delete;
    ProgressCloser& operator=(const ProgressCloser&) = delete;

private:
    ChainProgress* p_;
};

}  // namespace

MCMCPolyChoric::~MCMCPolyChoric() { ClearMe(); }

void MCMCPolyChoric::Init(const std::string& vhstr, std::int32_t vnjump, std::int32_t vNSimu,
                          std::int32_t vKx, std::int32_t vKy, std::int32_t vN,
                          const std::int32_t* vX, const std::int32_t* vY, double init_rho,
                          const double* vCx, const double* vCy, double vsgm_rho)
{
    // The null table gives Kx rows of zeros and sets N, which the arrays and the count below rely
    // on; a case with codes 2 and 3 then raises Nkh[1][2].
    InitFromTable(vhstr, vnjump, vNSimu, vKx, vKy, vN, nullptr, init_rho, vCx, vCy, vsgm_rho);
    X = new std::int32_t[N];
    Y = new std::int32_t[N];
    for (std::int32_t i = 0; i < N; ++i) {
        X[i] = vX[i];
        Y[i] = vY[i];
        Nkh[X[i] - 1][Y[i] - 1] += 1;
    }
}

void MCMCPolyChoric::InitFromTable(const std::string& vhstr, std::int32_t vnjump, std::int32_t vNSimu,
                                   std::int32_t vKx, std::int32_t vKy, std::int32_t vN,
                                   const std::int32_t* vNkh, double init_rho, const double* vCx,
                                   const double* vCy, double vsgm_rho)
{
    hstr = vhstr;
    rn = seed ? new rnp2to191::RNP2to191(*seed) : new rnp2to191::RNP2to191();
    // Chains with one seed and different vnjump start at least 2^100 steps apart in the same
    // sequence, which keeps their draws separate.
    for (std::int32_t j = 0; j < vnjump; ++j)
        rn->Jump2toj(100);

    NSimu = vNSimu;
    Kx = vKx;
    Ky = vKy;
    N = vN;

    Nkh = new std::int32_t*[Kx];
    // Every row is null before the first is allocated, so if a later allocation throws, ClearMe
    // can still delete all Kx rows.
    for (std::int32_t k = 0; k < Kx; ++k)
        Nkh[k] = nullptr;
    for (std::int32_t k = 0; k < Kx; ++k) {
        Nkh[k] = new std::int32_t[Ky]();
        if (vNkh)
            for (std::int32_t h = 0; h < Ky; ++h)
                Nkh[k][h] = vNkh[k * Ky + h];
    }

    rho = new double[NSimu + 1];
    rho[0] = init_rho;

    Cx = new double[Kx - 1];
    for (std::int32_t k = 0; k < Kx - 1; ++k)
        Cx[k] = vCx[k];
    Cy = new double[Ky - 1];
    for (std::int32_t h = 0; h < Ky - 1; ++h)
        Cy[h] = vCy[h];

    cnt_rho = 0;
    sgm_rho = vsgm_rho;
}

void MCMCPolyChoric::InitFrom(const ChainData& data, std::int32_t vnjump, std::int32_t vNSimu, double init_rho,
                              double vsgm_rho)
{
    if (data.table)
        InitFromTable(std::string(), vnjump, vNSimu, data.Kx, data.Ky, data.N, data.table, init_rho, data.Cx,
                      data.Cy, vsgm_rho);
    else
        Init(std::string(), vnjump, vNSimu, data.Kx, data.Ky, data.N, data.X, data.Y, init_rho, data.Cx, data.Cy,
             vsgm_rho);
}

double MCMCPolyChoric::LProbAll(double vrho) const
{
    const cmmn::CalcPxy table(vrho, Kx, Ky, Cx, Cy, cells, keptDensities.get(), stop);
    // A stopped table is left before its cells or its hit count are used.
    if (table.stopped)
        throw ChainStopped();
    depth_limit_hits += table.depth_limit_hits;
    double L = 0.0;
    // The sum runs row by row in a fixed order, because rounding depends on the order and the
    // chain must repeat to the last bit.
    for (std::int32_t k = 1; k <= Kx; ++k)
        for (std::int32_t h = 1; h <= Ky; ++h)
            L = static_cast<double>(Nkh[k - 1][h - 1]) * MyLog(table.P[k - 1][h - 1]) + L;
    return L;
}

void MCMCPolyChoric::do_mcmc()
{
    // Made before started(), so ended() follows even if started() or a later step throws,
    // ChainStopped included.
    ProgressCloser closer(progress);
    if (progress)
        progress->started();

    // The log-likelihood of the current state depends on that state alone,
    // so the value computed when it was proposed serves every later iteration
    // until another proposal is accepted.
    bool haveCurrent = false;
    double lcKept = 0.0;

    for (std::int32_t i = 0; i < NSimu; ++i) {
        if (stop.stop_requested())
            throw ChainStopped();
        if (progress && i % 200 == 0)
            progress->reached(i, NSimu);

        const double p = rn->normalMS(rho[i], sgm_rho);
        double a;
        double lp = 0.0;
        if (p <= -1.0 || p >= 1.0) {
            // The flat prior is zero out here; -1 lies below any uniform draw, so the state is
            // repeated and no table is computed.
            a = -1.0;
        } else {
            lp = LProbAll(p);
            double lc;
            // haveCurrent stays false through out-of-range proposals, so the start is evaluated at
            // the first proposal in range and not before.
            if (recompute_current || !haveCurrent) {
                lc = LProbAll(rho[i]);
                lcKept = lc;
                haveCurrent = true;
            } else {
                lc = lcKept;
            }
            // The flat prior and the symmetric proposal cancel, leaving the likelihood ratio: a
            // log difference of -0.693 is accepted about half the time.
            a = MyExp(lp - lc);
        }

        const double u = rn->uni();
        if (u < a) {
            rho[i + 1] = p;
            cnt_rho = cnt_rho + 1;
            // An accepted proposal was in range, so lp belongs to the new state.
            lcKept = lp;
            haveCurrent = true;
        } else {
            rho[i + 1] = rho[i];
        }
    }

    if (ChainProgress* p = closer.release())
        p->ended();
}

void MCMCPolyChoric::ClearMe()
{
    delete rn;
    rn = nullptr;
    if (Nkh) {
        for (std::int32_t k = 0; k < Kx; ++k)
            delete[] Nkh[k];
        delete[] Nkh;
        Nkh = nullptr;
    }
    delete[] X;
    X = nullptr;
    delete[] Y;
    Y = nullptr;
    delete[] rho;
    rho = nullptr;
    delete[] Cx;
    Cx = nullptr;
    delete[] Cy;
    Cy = nullptr;
}

}  // namespace MyMCMC
