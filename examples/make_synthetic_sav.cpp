// Writes examples/synthetic_survey_missing.sav: ten five-point items of two
// correlated traits for 500 respondents (examples/synthetic_questionnaire.h),
// with value labels, about 4% of the answers missing, half of them as SPSS
// system-missing values and half as the user-missing code 9 ("no answer"),
// and a respondent number. Build the target make_example_sav and run it
// from the source folder: build/make_example_sav examples/synthetic_survey_missing.sav
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "import/package_writer.h"
#include "texts/package_write_text.h"
#include "synthetic_questionnaire.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_example_sav FILE.sav\n");
        return 2;
    }
    constexpr int kItems = 10, kCases = 500, kCategories = 5;
    const examples::SyntheticQuestionnaire q = examples::syntheticQuestionnaire(kItems, kCases, kCategories, 0.04);
    const std::vector<import::ValueLabel> labels = {{1, "strongly disagree"}, {2, "disagree"}, {3, "neither"},
                                                    {4, "agree"},             {5, "strongly agree"}, {9, "no answer"}};
    std::vector<import::WrittenVariable> variables;
    import::WrittenVariable id;
    id.name = "respondent";
    for (int i = 0; i < kCases; ++i)
        id.values.push_back(i + 1);
    variables.push_back(id);
    int missing = 0;
    for (int k = 0; k < kItems; ++k) {
        import::WrittenVariable v;
        v.name = q.names[static_cast<std::size_t>(k)];
        v.labels = labels;
        v.userMissing = {9};
        for (int i = 0; i < kCases; ++i) {
            const std::int32_t a = q.answers[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)];
            if (a == 0)
                v.values.push_back(missing++ % 2 == 0 ? std::numeric_limits<double>::quiet_NaN() : 9.0);
            else
                v.values.push_back(a);
        }
        variables.push_back(v);
    }
    if (const auto problem = import::writePackageFile(argv[1], import::PackageFormat::spss, variables)) {
        std::fprintf(stderr, "%s\n", texts::packageWriteProblemText(argv[1], *problem).c_str());
        return 1;
    }
    return 0;
}
