// The sentence of an estimation that broke off, made from the values the
// real failures carry: each fault the chains can meet is thrown by the code
// that throws it, sorted as the chains sort it, and worded; no exception's
// own text reaches the sentence.
#include "texts/estimation_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "numerics/bivariate_normal.h"
#include "numerics/cell_table.h"
#include "numerics/root_finders.h"
#include "random/rnp2to191.h"

namespace {

// Turns failures into ChainFault values and compares the line that texts::failureLine makes of
// them. The callable runs inside a try block, and currentChainFault, which takes no argument, has
// to be called within the handler, while the exception is still the current one. A callable that
// returns normally records a test failure and yields a ProgramFault, so the caller still gets a
// value. Faults that are not thrown here, such as a thread that did not start or unusable data,
// are built directly and passed to the same function.
MyMCMC::ChainFault faultOf(const std::function<void()>& fails)
{
    try {
        fails();
    } catch (...) {
        return MyMCMC::currentChainFault();
    }
    ADD_FAILURE() << "nothing was thrown";
    return MyMCMC::ProgramFault{};
}

TEST(EstimationText, EachFaultIsWordedFromItsValues)
{
    using W = engine::Failure::Where;
    // Serves as both threshold arguments of CalcPxy. The row's lambda holds it by reference, so it
    // has to outlive the loop that runs the rows.
    const double thresholds[] = {0.0};
    // A chain of -1 goes with the stages that belong to no single chain, and their lines show no
    // number. Chain numbers are printed as they are given, so chain 0 reads "Main MCMC-0". The
    // rows that throw a runtime_error and a plain int expect the same wording, which shows that
    // neither what() nor the type of an unknown exception gets through.
    const struct {
        W where;
        std::int32_t chain;
        std::function<void()> fails;
        const char* line;
    } rows[] = {
        {W::mainChain, 2, [] { rnp2to191::RNP2to191().gamma(-1.0, 2.0); },
         "The estimation failed: Main MCMC-2: Invalid parameter value error...a = -1   b = 2"},
        {W::tuning, -1,
         [] {
             // Needed only to make the call; the row is about the error Bisection throws, whose
             // sentence carries no values.
             double root = 0.0;
             calcC::Bisection([](double x) { return x; }, 1.0, 5.0, 1.0, 2.0, root, 1e-12);
         },
         "The estimation failed: tuning: 上限と下限の組み合わせが不適切です。"},
        {W::tuning, -1, [] { cmmn::BivariateNormal(1.5); },
         "The estimation failed: tuning: a numerical function was given a value outside its domain "
         "(cmmn::BivariateNormal: rho = 1.5)"},
        {W::mainChain, 0, [&thresholds] { cmmn::CalcPxy(0.1, 2, 1, thresholds, thresholds); },
         "The estimation failed: Main MCMC-0: a numerical function was given a value outside its domain "
         "(cmmn::CalcPxy: Ky = 1)"},
        {W::mainStage, -1, [] { throw std::bad_alloc(); }, "The estimation failed: main stage: out of memory"},
        {W::mainChain, 1, [] { throw std::runtime_error("a developer's words"); },
         "The estimation failed: Main MCMC-1: an unexpected error in the program"},
        {W::mainChain, 3, [] { throw 7; }, "The estimation failed: Main MCMC-3: an unexpected error in the program"},
    };
    // The callables run here, one per row, not when the table is built.
    for (const auto& row : rows)
        EXPECT_EQ(texts::failureLine({row.where, row.chain, faultOf(row.fails)}, platform::RegionalSymbols{}), row.line);

    // A thread that could not start gives the system's words, and the chain's
    // number and the values take the user's notation.
    platform::RegionalSymbols german;
    german.decimalSeparator = ",";
    german.minusSign = "\u2212";
    EXPECT_EQ(texts::failureLine({W::mainChain, 2, MyMCMC::ThreadNotStarted{"Resource temporarily unavailable"}}, german),
              "The estimation failed: Main MCMC-2: could not start its thread (Resource temporarily unavailable)");
    // A negative fraction exercises both symbols at once: -0.25 has to come out with U+2212 and a
    // decimal comma.
    EXPECT_EQ(texts::failureLine({W::tuning, -1, MyMCMC::DomainFault{"f", "x", -0.25}}, german),
              "The estimation failed: tuning: a numerical function was given a value outside its domain (f: x = \u22120,25)");
}

TEST(EstimationText, DataTheChainsCannotTake)
{
    using F = engine::DataFault;
    // These faults are found in the data, so the line goes straight from "The estimation failed:"
    // to the problem and names neither a stage nor a chain.
    const struct {
        F fault;
        const char* line;
    } rows[] = {
        {F::correlationNotANumber, "The estimation failed: the correlation of the codes is not a number"},
        {F::codeOutOfRange, "The estimation failed: a category code lies outside its range"},
        {F::tooFewCategories, "The estimation failed: each variable needs at least two categories"},
        {F::casesNotCodes, "The estimation failed: the number of cases does not match the codes"},
        {F::casesNotTable, "The estimation failed: the number of cases does not match the table"},
        {F::thresholdsNotCategories, "The estimation failed: the number of thresholds does not match the categories"},
    };
    // The rows are written out by hand, so a new DataFault value is not checked until it gets a
    // row of its own.
    for (const auto& row : rows)
        EXPECT_EQ(texts::failureLine({engine::Failure::Where::data, -1, row.fault}, platform::RegionalSymbols{}),
                  row.line);
}

}  // namespace
