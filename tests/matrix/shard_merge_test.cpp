// Shards merged give the files of the whole run byte for byte, whatever the
// split; shards that do not belong together are refused, saying which.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <limits>

#include "matrix/definiteness.h"
#include "matrix/matrix_files.h"
#include "matrix/shard_merge.h"
#include "matrix/shard_plan.h"

namespace {

using matrix::MergeProblem;
using matrix::PairStatus;

// Six items of 2 to 5 categories, every pair with figures of all kinds of
// doubles, one pair not estimable and one failed.
struct WholeRun {
    import::ItemSet items;
    matrix::MatrixRun run;
};

// Builds one fixed run with no randomness, so calling it again gives equal data. No estimation
// takes place: the figures are made up, and only their passage through the shard files and the
// merge is under test.
WholeRun wholeRun()
{
    WholeRun w;
    w.items.path = "/data/survey.csv";
    w.items.rows = 200;
    for (int k = 0; k < 6; ++k) {
        import::Item item;
        item.name = "q" + std::to_string(k + 1);
        item.column = static_cast<std::size_t>(k);
        // The numbers of categories are 2, 3, 4, 5, 2, 3 for q1 to q6, so the pairs differ in
        // table size and hence in cost.
        for (int c = 0; c < 2 + k % 4; ++c) {
            item.values.push_back(c + 1);
            item.categories.push_back(std::to_string(c + 1));
        }
        item.observed = 190 + k;
        w.items.items.push_back(item);
    }
    w.items.skipped.push_back({"id", 6, import::skip::ManyValues{200}, true});
    int k = 0;
    for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t j = i + 1; j < 6; ++j, ++k) {
            matrix::PairResult p;
            p.first = i;
            p.second = j;
            p.N = 180 + k;
            p.Kx = w.items.items[i].K();
            p.Ky = w.items.items[j].K();
            // k counts the pairs row by row: 0 to 4 pair item 0 with items 1 to 5, 5 to 8 belong
            // to item 1, and 9 opens the row of item 2. So pair (0, 5) is the one not estimable
            // and (2, 3) the failed one; both carry a message but no figures set here.
            p.status = k == 4 ? PairStatus::notEstimable : k == 9 ? PairStatus::failed : PairStatus::estimated;
            if (p.status != PairStatus::estimated)
                p.message = "The estimation cannot run.";
            if (p.status == PairStatus::estimated) {
                // The sign alternates and the size shrinks: 1/3 for k = 0, -1/4 for k = 1, 1/17
                // for k = 14. Such values mostly have no short decimal form, so a digit lost in a
                // shard's text would show in the merged files.
                const double r = (k % 2 ? -1.0 : 1.0) / (3.0 + k);
                // At r = 1/3 adding 1e-17 rounds back to r, while at r = 1/17 it changes the last
                // bit. The NaN checks that an undefined figure also survives writing and reading.
                p.figures = {r, r / 7, r - 0.1, r - 0.03, r, r + 0.03, r + 0.1, r - 0.11, r + 0.09, r + 1e-17,
                             1.0 + 1.0 / (k + 1000.0), 2364.2084960005627 + k, std::numeric_limits<double>::quiet_NaN(),
                             r * 0.999, 0.04356282171527178, 51.890804301603545, 24, 0.0008084488102748868};
                if (k % 3 == 0)
                    p.warnings.push_back({diagnostics::WarningKind::ExpectedCountsLow, 0.556, 0.2, std::nullopt, 0.15});
                // Both conditions hold together only at k = 9, the failed pair, so an estimated
                // pair has one warning or none.
                if (k % 4 == 1)
                    p.warnings.push_back({diagnostics::WarningKind::AcceptanceOutOfRange, 0.61, 0.6, 3});
            }
            w.run.pairs.push_back(p);
        }
    w.run.seconds = 99.5;
    return w;
}

// Gives a warning a text that depends on its kind and value, enough to expose one that is lost or
// altered in either. An absent value reads the same as 0.
std::string wordsOf(const diagnostics::Warning& w)
{
    return "warning " + std::to_string(static_cast<int>(w.kind)) + " " + std::to_string(w.value.value_or(0.0));
}

// Cuts the run as the planner would, returning the shards in index order with names "shard-0",
// "shard-1" and so on. The tests rely on both when they change a shard by position and expect its
// name back.
std::vector<matrix::NamedShard> split(const WholeRun& w, std::size_t count)
{
    std::vector<std::int64_t> costs;
    for (const matrix::PairResult& p : w.run.pairs)
        costs.push_back(matrix::pairCost(p.Kx, p.Ky, p.N));
    const auto plan = matrix::planShards(costs, count);
    std::vector<matrix::NamedShard> shards;
    for (std::size_t s = 0; s < count; ++s) {
        matrix::ShardFile shard;
        shard.index = s;
        shard.count = count;
        shard.program = "polychoric-bayes 1.0";
        shard.dataFile = w.items.path;
        shard.dataSha256 = std::string(64, 'a');
        shard.settings = matrix::recordedSettings("mcmc", "pairwise");
        shard.jobs = 4;
        shard.items = w.items;
        // The plan holds positions in the run's pair list, so the costs above must be gathered in
        // that same order.
        for (std::size_t k : plan[s])
            shard.run.pairs.push_back(w.run.pairs[k]);
        // Equal shares, so the merged time can be checked against the whole 99.5.
        shard.run.seconds = w.run.seconds / static_cast<double>(count);
        // Through the file's text, as merge reads it.
        auto read = matrix::readShardText(matrix::shardText(shard));
        // If the text could not be read back, std::get throws and the test fails here, before any
        // merge.
        shards.push_back({"shard-" + std::to_string(s), std::get<matrix::ShardFile>(read)});
    }
    return shards;
}

TEST(ShardMerge, AnySplitMergesIntoTheWholeRunsFiles)
{
    const WholeRun w = wholeRun();
    const auto check = matrix::checkDefiniteness(w.run, w.items.items.size());
    const std::string pairs = matrix::pairsCsv(w.items, w.run, wordsOf);
    const std::string means = matrix::meansCsv(w.items, w.run);
    const std::string json =
        matrix::matrixJson(w.items, w.run, check, {"polychoric-bayes 1.0", w.items.path, 4}, wordsOf);
    // With 15 pairs, a count of 20 leaves at least five shards without pairs, which must still
    // merge.
    for (std::size_t count : {1, 2, 3, 4, 15, 20}) {
        std::vector<matrix::NamedShard> shards = split(w, count);
        std::reverse(shards.begin(), shards.end());  // in any order
        auto merged = matrix::mergeShards(shards);
        ASSERT_TRUE(std::holds_alternative<matrix::MergedRun>(merged)) << count;
        const matrix::MergedRun& m = std::get<matrix::MergedRun>(merged);
        EXPECT_EQ(m.shards, count);
        EXPECT_EQ(matrix::pairsCsv(m.items, m.run, wordsOf), pairs) << count;
        EXPECT_EQ(matrix::meansCsv(m.items, m.run), means) << count;
        // Computed afresh from the merged run, so the comparison also covers results derived from
        // the figures.
        const auto mergedCheck = matrix::checkDefiniteness(m.run, m.items.items.size());
        // Compared as parsed values, because two entries may differ from the whole run's: the
        // shard count, present only after a merge, and the seconds, whose sum may round
        // differently. Both are checked on their own, then removed.
        nlohmann::json a = nlohmann::json::parse(
            matrix::matrixJson(m.items, m.run, mergedCheck, {m.program, m.dataFile, m.jobs, m.shards}, wordsOf));
        nlohmann::json b = nlohmann::json::parse(json);
        EXPECT_EQ(a["settings"]["shards"], count);
        EXPECT_DOUBLE_EQ(a["seconds"].get<double>(), 99.5);
        a["settings"].erase("shards");
        a.erase("seconds");
        b.erase("seconds");
        EXPECT_EQ(a, b) << count;
    }
}

TEST(ShardMerge, ShardsThatDoNotBelongTogetherAreRefused)
{
    const WholeRun w = wholeRun();
    // Takes the shards by value, so the caller's list survives the move. An unexpected merge is
    // reported and yields an empty problem, letting the later checks run instead of throwing.
    const auto refusal = [](std::vector<matrix::NamedShard> shards) {
        auto merged = matrix::mergeShards(std::move(shards));
        EXPECT_TRUE(std::holds_alternative<MergeProblem>(merged));
        return std::holds_alternative<MergeProblem>(merged) ? std::get<MergeProblem>(merged) : MergeProblem{};
    };

    auto shards = split(w, 4);
    // Removes indices 1 and 2, leaving 0 and 3 of four.
    shards.erase(shards.begin() + 1, shards.begin() + 3);
    MergeProblem p = refusal(shards);
    EXPECT_EQ(p.kind, MergeProblem::Kind::missing);
    EXPECT_EQ(p.shards, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(p.count, 4u);

    shards = split(w, 3);
    shards.push_back(shards[1]);
    shards.back().file = "copy";
    p = refusal(shards);
    EXPECT_EQ(p.kind, MergeProblem::Kind::duplicate);
    EXPECT_EQ(p.files, (std::vector<std::string>{"shard-1", "copy"}));

    shards = split(w, 3);
    // The replacement also has index 2, so no index is missing or doubled; the shard's count of 4
    // against 3 gives it away.
    shards[2] = split(w, 4)[2];
    p = refusal(shards);
    EXPECT_EQ(p.kind, MergeProblem::Kind::splitsDiffer);
    EXPECT_EQ(p.files, (std::vector<std::string>{"shard-0", "shard-2"}));

    // Each change touches one recorded property of the middle shard and leaves its pairs alone.
    // Items are tried three ways: a count of observed cases, the skipped list emptied, and the
    // detail inside a skip reason.
    const std::pair<MergeProblem::Difference, std::function<void(matrix::ShardFile&)>> foreign[] = {
        {MergeProblem::Difference::program, [](matrix::ShardFile& s) { s.program = "polychoric-bayes 1.1"; }},
        {MergeProblem::Difference::data, [](matrix::ShardFile& s) { s.dataSha256[5] = 'b'; }},
        {MergeProblem::Difference::items, [](matrix::ShardFile& s) { s.items.items[2].observed += 1; }},
        {MergeProblem::Difference::items, [](matrix::ShardFile& s) { s.items.skipped.clear(); }},
        {MergeProblem::Difference::items,
         [](matrix::ShardFile& s) { s.items.skipped[0].reason = import::skip::ManyValues{201}; }},
        {MergeProblem::Difference::settings, [](matrix::ShardFile& s) { s.settings["method"] = "exact"; }},
    };
    for (const auto& [difference, change] : foreign) {
        shards = split(w, 3);
        change(shards[1].shard);
        p = refusal(shards);
        EXPECT_EQ(p.kind, MergeProblem::Kind::foreign);
        EXPECT_EQ(p.differs, difference);
        EXPECT_EQ(p.files, (std::vector<std::string>{"shard-0", "shard-1"}));
    }
    // What merges does not depend on where each machine found the data.
    shards = split(w, 3);
    shards[1].shard.dataFile = "/scratch/node7/survey.csv";
    EXPECT_TRUE(std::holds_alternative<matrix::MergedRun>(matrix::mergeShards(shards)));

    // A pair moved from one shard to another, a pair held twice, a pair lost.
    shards = split(w, 3);
    shards[1].shard.run.pairs.push_back(shards[0].shard.run.pairs.back());
    shards[0].shard.run.pairs.pop_back();
    // Restores ascending pair order, so that only the pair's owner is wrong. The key works for
    // item indices below 100: (0, 5) gives 5 and (1, 2) gives 102.
    std::sort(shards[1].shard.run.pairs.begin(), shards[1].shard.run.pairs.end(),
              [](const auto& a, const auto& b) { return a.first * 100 + a.second < b.first * 100 + b.second; });
    p = refusal(shards);
    EXPECT_EQ(p.kind, MergeProblem::Kind::wrongPairs);
    EXPECT_EQ(p.files, (std::vector<std::string>{"shard-0"}));

    shards = split(w, 3);
    const matrix::PairResult held = shards[0].shard.run.pairs.front();
    // Shard 2 now departs from the plan as well, but the expected answer is the more specific one,
    // naming both holders and the pair.
    shards[2].shard.run.pairs.push_back(held);
    p = refusal(shards);
    EXPECT_EQ(p.kind, MergeProblem::Kind::pairTwice);
    EXPECT_EQ(p.files, (std::vector<std::string>{"shard-0", "shard-2"}));
    EXPECT_EQ(p.pair, std::make_pair(held.first, held.second));

    shards = split(w, 3);
    // Copied before the erase, after which front() would be a different pair.
    const matrix::PairResult lost = shards[2].shard.run.pairs.front();
    shards[2].shard.run.pairs.erase(shards[2].shard.run.pairs.begin());
    p = refusal(shards);
    EXPECT_EQ(p.kind, MergeProblem::Kind::pairAbsent);
    EXPECT_EQ(p.pair, std::make_pair(lost.first, lost.second));
}

}  // namespace
