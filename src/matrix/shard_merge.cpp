/*
 * Joins the shards of one split into one run, or returns the first reason they do not fit. The
 * checks build on one another: equal shard counts, equal origin, then, once sorted by number, no
 * duplicate and no gap, each pair held once, and last each shard's pairs against a plan recomputed
 * from the pairs' own figures. Until that last check has passed the pairs stay in their shards and
 * are only pointed at.
 */
#include "matrix/shard_merge.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "matrix/shard_plan.h"

namespace matrix {

namespace {

bool sameItems(const import::ItemSet& a, const import::ItemSet& b)
{
    // The codes are not compared, because a shard file does not keep them.
    const auto sameItem = [](const import::Item& x, const import::Item& y) {
        return x.name == y.name && x.column == y.column && x.values == y.values && x.categories == y.categories
               && x.observed == y.observed;
    };
    const auto sameSkipped = [](const import::SkippedColumn& x, const import::SkippedColumn& y) {
        return x.name == y.name && x.column == y.column && x.reason == y.reason && x.choosable == y.choosable;
    };
    // std::equal with both ends given also compares lengths, so a list that is only the beginning
    // of the other counts as different.
    return a.rows == b.rows && std::equal(a.items.begin(), a.items.end(), b.items.begin(), b.items.end(), sameItem)
           && std::equal(a.skipped.begin(), a.skipped.end(), b.skipped.begin(), b.skipped.end(), sameSkipped);
}

// Gives the first difference only: shards that differ in program and settings are reported as
// program. dataFile and jobs are not compared, since the same data may lie under another path on
// each machine.
std::optional<MergeProblem::Difference> difference(const ShardFile& a, const ShardFile& b)
{
    if (a.program != b.program)
        return MergeProblem::Difference::program;
    if (a.dataSha256 != b.dataSha256)
        return MergeProblem::Difference::data;
    if (!sameItems(a.items, b.items))
        return MergeProblem::Difference::items;
    if (a.settings != b.settings)
        return MergeProblem::Difference::settings;
    return std::nullopt;
}

MergeProblem problem(MergeProblem::Kind kind, std::vector<std::string> files, std::size_t count)
{
    MergeProblem p;
    p.kind = kind;
    p.files = std::move(files);
    p.count = count;
    return p;
}

// Puts `v` in the order in which place k takes the element at from[k],
// moving each element once, along the cycles of the permutation; `from`
// is spent.
void inPlaceOrder(std::vector<PairResult>& v, std::vector<std::size_t>& from)
{
    // Example: v = {a, b, c} with from = {2, 0, 1} becomes {c, a, b}: a is held, c goes to place
    // 0, b to place 2, a to place 1. from must be a permutation of v's places, or a cycle would
    // not close.
    for (std::size_t start = 0; start < v.size(); ++start) {
        if (from[start] == start)
            continue;
        PairResult held = std::move(v[start]);
        std::size_t at = start;
        while (from[at] != start) {
            const std::size_t next = from[at];
            v[at] = std::move(v[next]);
            // A filled place becomes its own source, so the outer loop passes over it later.
            from[at] = at;
            at = next;
        }
        v[at] = std::move(held);
        from[at] = at;
    }
}

}  // namespace

std::variant<MergedRun, MergeProblem> mergeShards(std::vector<NamedShard> shards)
{
    if (shards.empty())
        throw std::invalid_argument("mergeShards: no shards");
    // Refers to the front place, which may hold another shard after the sort; by then all counts
    // are known to be equal.
    const ShardFile& first = shards.front().shard;
    for (const NamedShard& s : shards)
        if (s.shard.count != first.count)
            return problem(MergeProblem::Kind::splitsDiffer, {shards.front().file, s.file}, first.count);
    for (const NamedShard& s : shards)
        if (auto d = difference(first, s.shard)) {
            MergeProblem foreign = problem(MergeProblem::Kind::foreign, {shards.front().file, s.file}, first.count);
            foreign.differs = *d;
            return foreign;
        }

    std::stable_sort(shards.begin(), shards.end(),
                     [](const NamedShard& a, const NamedShard& b) { return a.shard.index < b.shard.index; });
    for (std::size_t k = 1; k < shards.size(); ++k)
        if (shards[k].shard.index == shards[k - 1].shard.index) {
            MergeProblem twice =
                problem(MergeProblem::Kind::duplicate, {shards[k - 1].file, shards[k].file}, first.count);
            twice.shards = {shards[k].shard.index};
            return twice;
        }
    if (shards.size() != first.count) {
        MergeProblem missing = problem(MergeProblem::Kind::missing, {}, first.count);
        // Example: of 4 shards, 0 and 2 are here. Index 1 meets shard 2 and index 3 meets the end
        // of the list, so 1 and 3 are reported.
        std::size_t at = 0;
        for (std::size_t index = 0; index < first.count; ++index) {
            if (at < shards.size() && shards[at].shard.index == index)
                ++at;
            else
                missing.shards.push_back(index);
        }
        return missing;
    }

    // Every pair exactly once, and in the shard the split gives it: the
    // costs come from the rows, as the split counted them from the data.
    const std::size_t n = shards.front().shard.items.items.size();
    const std::size_t total = n * (n - 1) / 2;
    // Both lists point into the shards, so no shard or pair may move while they are in use. holder
    // serves only to name the earlier file when a pair turns up twice.
    std::vector<const NamedShard*> holder(total, nullptr);
    std::vector<PairResult*> pairs(total, nullptr);
    for (NamedShard& s : shards)
        for (PairResult& p : s.shard.run.pairs) {
            const std::size_t k = pairIndex(p.first, p.second, n);
            if (pairs[k] != nullptr) {
                MergeProblem twice = problem(MergeProblem::Kind::pairTwice, {holder[k]->file, s.file}, first.count);
                twice.pair = {p.first, p.second};
                return twice;
            }
            holder[k] = &s;
            pairs[k] = &p;
        }
    std::vector<std::int64_t> costs(total, 0);
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j, ++k) {
            if (pairs[k] == nullptr) {
                MergeProblem absent = problem(MergeProblem::Kind::pairAbsent, {}, first.count);
                absent.pair = {i, j};
                return absent;
            }
            // Must give the same number as pairCosts did at the split, or the plan below comes out
            // differently: 3 and 4 categories with 200 cases cost 12 * 1000 + 200 = 12200.
            costs[k] = pairCost(pairs[k]->Kx, pairs[k]->Ky, pairs[k]->N);
        }
    const std::vector<std::vector<std::size_t>> plan = planShards(costs, first.count);
    for (const NamedShard& s : shards) {
        std::vector<std::size_t> held;
        for (const PairResult& p : s.shard.run.pairs)
            held.push_back(pairIndex(p.first, p.second, n));
        // The plan lists each shard's pairs in ascending order, so the right pairs in another
        // order are refused too.
        if (held != plan[s.shard.index])
            return problem(MergeProblem::Kind::wrongPairs, {s.file}, first.count);
    }

    // The pairs move into the merged run shard after shard, each shard's
    // list freed once emptied, and are then put in pairIndex order where
    // they lie: a bank's two million pairs are held once, not in the shards
    // and the merged run at the same time.
    MergedRun merged;
    merged.items = std::move(shards.front().shard.items);
    merged.program = shards.front().shard.program;
    merged.dataFile = shards.front().shard.dataFile;
    merged.jobs = shards.front().shard.jobs;
    merged.shards = first.count;
    merged.settings = shards.front().shard.settings;
    std::vector<std::size_t> from(total);  // where the pair of each pairIndex lies
    merged.run.pairs.reserve(total);       // its pages are used, and held, as the pairs arrive
    for (NamedShard& s : shards) {
        for (PairResult& p : s.shard.run.pairs) {
            // Taken before the push_back, when the size is still the place this pair is about to
            // get.
            from[pairIndex(p.first, p.second, n)] = merged.run.pairs.size();
            merged.run.pairs.push_back(std::move(p));
        }
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        std::vector<PairResult>().swap(s.shard.run.pairs);
        merged.run.seconds += s.shard.run.seconds;
    }
    inPlaceOrder(merged.run.pairs, from);
    return merged;
}

}  // namespace matrix
