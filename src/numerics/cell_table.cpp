#include "numerics/cell_table.h"

#include <stdexcept>

#include "numerics/rectangle_probabilities.h"

namespace cmmn {

CalcPxy::CalcPxy(double vrho, std::int32_t vKx, std::int32_t vKy, const double* vCx,
                 const double* vCy)
    : rho(vrho), Kx(vKx), Ky(vKy)
{
    // With a single category the first-category cell would read a threshold
    // that does not exist.
    if (Kx < 2 || Ky < 2) {
        throw std::invalid_argument("CalcPxy needs at least two categories per variable");
    }
    try {
        Cx = new double[Kx - 1];
        for (std::int32_t i = 0; i < Kx - 1; ++i) {
            Cx[i] = vCx[i];
        }
        Cy = new double[Ky - 1];
        for (std::int32_t i = 0; i < Ky - 1; ++i) {
            Cy[i] = vCy[i];
        }
        P = new double*[Kx]();
        for (std::int32_t k = 0; k < Kx; ++k) {
            P[k] = new double[Ky];
        }
    } catch (...) {
        release();
        throw;
    }
    calculate();
}

CalcPxy::~CalcPxy()
{
    release();
}

void CalcPxy::release()
{
    delete[] Cx;
    Cx = nullptr;
    delete[] Cy;
    Cy = nullptr;
    if (P != nullptr) {
        for (std::int32_t k = 0; k < Kx; ++k) {
            delete[] P[k];
        }
        delete[] P;
        P = nullptr;
    }
}

void CalcPxy::calculate()
{
    for (std::int32_t k = 1; k <= Kx; ++k) {
        double* row = P[k - 1];
        for (std::int32_t h = 1; h <= Ky; ++h) {
            double p;
            if (k == 1) {
                if (h == 1) {
                    p = CalcPnn(rho, Cx[0], Cy[0]);
                } else if (h == Ky) {
                    p = CalcPnp(rho, Cx[0], Cy[Ky - 2]);
                } else {
                    p = CalcPnc(rho, Cx[0], Cy[h - 2], Cy[h - 1]);
                }
            } else if (k == Kx) {
                if (h == 1) {
                    p = CalcPpn(rho, Cx[Kx - 2], Cy[0]);
                } else if (h == Ky) {
                    p = CalcPpp(rho, Cx[Kx - 2], Cy[Ky - 2]);
                } else {
                    p = CalcPpc(rho, Cx[Kx - 2], Cy[h - 2], Cy[h - 1]);
                }
            } else {
                if (h == 1) {
                    p = CalcPcn(rho, Cx[k - 2], Cx[k - 1], Cy[0]);
                } else if (h == Ky) {
                    p = CalcPcp(rho, Cx[k - 2], Cx[k - 1], Cy[Ky - 2]);
                } else {
                    p = CalcPcc(rho, Cx[k - 2], Cx[k - 1], Cy[h - 2], Cy[h - 1]);
                }
            }
            row[h - 1] = p;
        }
    }
}

}  // namespace cmmn
