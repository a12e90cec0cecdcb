/*
 * Writes one shard of a split matrix run as JSON text and reads such text back into the same
 * structure. Writer and reader share the tables of figure names, warning names and statuses, so a
 * change to one of these reaches both sides. The reader checks the format line first, then the
 * checksum, then the content in an order where the items come before the pairs that index them.
 * Whatever it cannot accept comes back as a ShardProblem, never as a half-filled shard. Draws,
 * chains and full diagnostics are not stored, just the figures and warnings.
 */
#include "matrix/shard_file.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "matrix/pair_analysis.h"
#include "import/decimal_text.h"
#include "platform/sha256.h"
#include "sampler/adaptive_stage.h"
#include "sampler/main_stage.h"
#include "texts/item_choice_text.h"

namespace matrix {

namespace {

using nlohmann::json;
using diagnostics::Warning;
using diagnostics::WarningKind;

// Compared as a whole by readShardText, so changing any character makes every file written with
// the old text count as no shard.
constexpr const char* kFormat = "polychoric-bayes matrix shard 1";

// Every figure of a pair, by the long CSV's names. A figure added to
// PairFigures must be added here too, or the merged files would lose it.
const std::vector<std::pair<const char*, std::optional<double> PairFigures::*>>& figureFields()
{
    // Pairs a JSON key with a pointer to member, so that one loop can write all figures and
    // another read them. Renaming a key breaks the reading of existing files.
    static const std::vector<std::pair<const char*, std::optional<double> PairFigures::*>> fields = {
        {"mean", &PairFigures::mean},         {"sd", &PairFigures::sd},
        {"q2.5", &PairFigures::q025},         {"q25", &PairFigures::q25},
        {"q50", &PairFigures::q50},           {"q75", &PairFigures::q75},
        {"q97.5", &PairFigures::q975},        {"hpd_lower", &PairFigures::hpdLower},
        {"hpd_upper", &PairFigures::hpdUpper}, {"map", &PairFigures::map},
        {"rhat", &PairFigures::rhat},         {"ess_bulk", &PairFigures::essBulk},
        {"ess_tail", &PairFigures::essTail},  {"ml_estimate", &PairFigures::mlEstimate},
        {"ml_se", &PairFigures::mlSe},        {"g2", &PairFigures::g2},
        {"df", &PairFigures::df},             {"p_value", &PairFigures::pValue}};
    return fields;
}
// Compares the struct's size with 18 optionals, the number of entries above. It notices a new
// member of PairFigures, not an entry missing from the table, so the 18 and the table have to
// change together.
static_assert(sizeof(PairFigures) == 18 * sizeof(std::optional<double>),
              "a figure was added to PairFigures: add it to figureFields() so that shard files keep it");

// Used in both directions, by pairJson and readPair. A new WarningKind needs an entry here,
// because the reader refuses a name it does not find.
const std::vector<std::pair<WarningKind, const char*>>& warningKinds()
{
    static const std::vector<std::pair<WarningKind, const char*>> kinds = {
        {WarningKind::RhatHigh, "rhat_high"},
        {WarningKind::BulkEssLow, "bulk_ess_low"},
        {WarningKind::TailEssLow, "tail_ess_low"},
        {WarningKind::AcceptanceOutOfRange, "acceptance_out_of_range"},
        {WarningKind::ConvergenceUndefined, "convergence_undefined"},
        {WarningKind::FitAtBoundary, "fit_at_boundary"},
        {WarningKind::ExpectedCountsLow, "expected_counts_low"}};
    return kinds;
}

// Cancelled is left out on purpose of the reader: a file holding such a pair is refused as having
// an unknown status, so a readable shard consists of pairs that came to an end.
const PairStatus kStoredStatuses[] = {PairStatus::estimated, PairStatus::notEstimable, PairStatus::failed};

// A file that breaks off or was changed is not read as a shard: thrown from
// deep in its reading, caught where the reading began.
struct Damaged {
    ShardProblem why;
};

// Doubles as text, read back by from_chars: exact, and the same in every
// locale (a JSON number would be read through the C library's strtod).
json doubleText(double v) { return import::roundTripText(v); }
// An absent figure becomes null, which stays distinct from a figure that is really 0.
json doubleText(const std::optional<double>& v) { return v ? doubleText(*v) : json(nullptr); }

// The whole string must be a number: "0.5" is read, while "0.5x" stops short of the end and ""
// yields an error code, and both throw Damaged. A JSON value that is not a string makes get_ref
// throw the library's own exception, which readShardText catches separately.
double readDouble(const json& j)
{
    const std::string& text = j.get_ref<const std::string&>();
    double v = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
        throw Damaged{shard::NotANumber{text}};
    return v;
}

// The reverse of doubleText for optionals: null is an empty figure, and anything else must pass
// readDouble.
std::optional<double> readOptionalDouble(const json& j)
{
    if (j.is_null())
        return std::nullopt;
    return readDouble(j);
}

json pairJson(const PairResult& p)
{
    json figures = json::object();
    for (const auto& [name, member] : figureFields())
        figures[name] = doubleText(p.figures.*member);
    // Made an array explicitly, so that a pair without warnings is written as [] and not as null.
    json warnings = json::array();
    for (const Warning& w : p.warnings) {
        const char* kind = "";
        for (const auto& [k, name] : warningKinds())
            if (k == w.kind)
                kind = name;
        // Every warning keeps a place for every figure; one its kind has
        // not is written as 0.
        warnings.push_back({{"kind", kind},
                            {"value", doubleText(w.value.value_or(0.0))},
                            {"limit", doubleText(w.limit.value_or(0.0))},
                            {"chain", w.chain.value_or(0)},
                            {"smallest", doubleText(w.smallest.value_or(0.0))}});
    }
    // Each inner brace is a key and its value, which the library turns into one object. The item
    // numbers are indices into the shard's item list and mean nothing without it.
    return {{"item1", p.first},  {"item2", p.second},         {"n", p.N},
            {"Kx", p.Kx},        {"Ky", p.Ky},                {"status", statusName(p.status)},
            {"message", p.message.value_or("")}, {"figures", figures},     {"warnings", warnings},
            {"method", engine::methodName(p.method)}};
}

PairResult readPair(const json& j, std::size_t items)
{
    PairResult p;
    p.first = j.at("item1").get<std::size_t>();
    p.second = j.at("item2").get<std::size_t>();
    // Keeps first < second < items, which pairIndex relies on when the caller checks the order.
    // With 3 items, (1, 2) passes, while (2, 3) and (1, 1) are refused.
    if (p.first >= p.second || p.second >= items)
        throw Damaged{shard::PairOutside{p.first, p.second, items}};
    p.N = j.at("n").get<std::int32_t>();
    p.Kx = j.at("Kx").get<std::int32_t>();
    p.Ky = j.at("Ky").get<std::int32_t>();
    const std::string& status = j.at("status").get_ref<const std::string&>();
    bool known = false;
    for (PairStatus s : kStoredStatuses)
        if (status == statusName(s)) {
            p.status = s;
            known = true;
        }
    if (!known)
        throw Damaged{shard::UnknownStatus{status}};
    // An estimated pair has no message, which the file writes as "".
    if (std::string message = j.at("message").get<std::string>(); !message.empty())
        p.message = std::move(message);
    // An empty optional means the name is not one the engine knows; the file is then refused
    // rather than given a default method.
    const std::optional<engine::Method> method = engine::methodNamed(j.at("method").get_ref<const std::string&>());
    if (!method)
        throw Damaged{shard::UnknownMethod{j.at("method").get<std::string>()}};
    p.method = *method;
    const json& figures = j.at("figures");
    // Together with the lookups below this demands exactly the known names: an extra key changes
    // the count, and a missing one replaced by a stranger makes at() throw.
    if (figures.size() != figureFields().size())
        throw Damaged{shard::FigureCount{figures.size()}};
    for (const auto& [name, member] : figureFields())
        p.figures.*member = readOptionalDouble(figures.at(name));
    for (const json& w : j.at("warnings")) {
        Warning warning{};
        const std::string& kind = w.at("kind").get_ref<const std::string&>();
        bool found = false;
        for (const auto& [k, name] : warningKinds())
            if (kind == name) {
                warning.kind = k;
                found = true;
            }
        if (!found)
            throw Damaged{shard::UnknownWarning{kind}};
        // The 0 kept for a figure the kind has not is read as absent.
        const double value = readDouble(w.at("value"));
        // All four entries are read before the kind decides which of them count, so a warning
        // lacking one is refused whatever its kind.
        const double limit = readDouble(w.at("limit"));
        const auto chain = w.at("chain").get<std::int32_t>();
        const double smallest = readDouble(w.at("smallest"));
        if (diagnostics::hasFigures(warning.kind)) {
            warning.value = value;
            warning.limit = limit;
        }
        if (diagnostics::hasChain(warning.kind))
            warning.chain = chain;
        if (diagnostics::hasSmallest(warning.kind))
            warning.smallest = smallest;
        p.warnings.push_back(warning);
    }
    return p;
}

// The coded answers of the cases are not written. Items read back can label the results, but
// pairTable would find no rows in them.
json itemsJson(const import::ItemSet& items)
{
    json list = json::array();
    for (const import::Item& item : items.items) {
        json values = json::array();
        for (double v : item.values)
            values.push_back(doubleText(v));
        list.push_back({{"name", item.name},
                        {"column", item.column},
                        {"category_values", values},
                        {"category_names", item.categories},
                        {"observed", item.observed}});
    }
    return list;
}

import::ItemSet readItems(const json& doc)
{
    import::ItemSet items;
    // Path and case count sit at the top level of the document, not in the item list, which is why
    // the whole document is passed in.
    items.path = doc.at("data_file").get<std::string>();
    items.rows = doc.at("cases").get<std::int64_t>();
    for (const json& j : doc.at("items")) {
        import::Item item;
        item.name = j.at("name").get<std::string>();
        item.column = j.at("column").get<std::size_t>();
        for (const json& v : j.at("category_values"))
            item.values.push_back(readDouble(v));
        item.categories = j.at("category_names").get<std::vector<std::string>>();
        // Values and names run in parallel, one of each per category, so lists of unequal length
        // cannot be matched up and the file is refused.
        if (item.categories.size() != item.values.size())
            throw Damaged{shard::CategoryNames{item.name, item.K(), item.categories.size()}};
        item.observed = j.at("observed").get<std::int64_t>();
        items.items.push_back(std::move(item));
    }
    for (const json& j : doc.at("skipped_columns")) {
        // The file holds the reason as the sentence users read.
        const std::string sentence = j.at("reason").get<std::string>();
        const bool choosable = j.at("can_be_chosen").get<bool>();
        // The sentence is turned back into its reason with the help of the choosable flag. A
        // sentence that is not recognised refuses the file, so rewording one affects files already
        // written.
        const auto reason = texts::skipReasonOfSentence(sentence, choosable);
        if (!reason)
            throw Damaged{shard::UnknownSkipReason{sentence}};
        items.skipped.push_back(
            {j.at("name").get<std::string>(), j.at("column").get<std::size_t>(), *reason, choosable});
    }
    return items;
}

// The checksum covers the document without itself, in its compact form:
// every number in it is a whole number or text, so that the form read back
// is the one written. (A shard's document is not copied for it: a shard of
// a bank holds a million pairs.)
std::string checksumOf(const json& withoutChecksum) { return platform::sha256Hex(withoutChecksum.dump()); }

}  // namespace

// Every value is text, numbers included, because the reader takes the settings back as a map of
// strings. The numbers come from the sampler's own constants and kMapBandwidth, so the record
// follows when those change.
std::map<std::string, std::string> recordedSettings(const std::string& method, const std::string& model)
{
    return {{"method", method},
            {"model", model},
            {"chains", import::decimalText(MyMCMC::kMainChains)},
            {"iterations_per_chain", import::decimalText(MyMCMC::kMainIterations)},
            {"tuning_iterations_per_cycle", import::decimalText(MyMCMC::kTuningIterations)},
            {"map_bandwidth", import::roundTripText(kMapBandwidth)},
            {"missing_values", "pairwise deletion"}};
}

std::string shardText(const ShardFile& shard)
{
    json doc;
    doc["format"] = kFormat;
    doc["shard"] = shard.index;
    doc["shards"] = shard.count;
    doc["program"] = shard.program;
    doc["data_file"] = shard.dataFile;
    doc["data_sha256"] = shard.dataSha256;
    doc["cases"] = shard.items.rows;
    doc["settings"] = shard.settings;
    doc["jobs"] = shard.jobs;
    doc["items"] = itemsJson(shard.items);
    json skipped = json::array();
    for (const import::SkippedColumn& s : shard.items.skipped)
        skipped.push_back({{"name", s.name},
                           {"column", s.column},
                           {"reason", texts::skippedColumnReason(s)},
                           {"can_be_chosen", s.choosable}});
    doc["skipped_columns"] = skipped;
    // Written as text like the other doubles; a bare JSON number here would go against what the
    // checksum relies on.
    doc["seconds"] = doubleText(shard.run.seconds);
    json pairs = json::array();
    for (const PairResult& p : shard.run.pairs)
        pairs.push_back(pairJson(p));
    doc["pairs"] = std::move(pairs);
    // Must come after the last field is set and before the checksum is added. Dumping throws if a
    // string is not valid UTF-8, so names and paths have to be UTF-8 by now.
    const std::string checksum = checksumOf(doc);  // of the document without it
    doc["checksum"] = checksum;
    // Indented by one space for the file, while the checksum is taken of the compact form.
    // Whitespace between the elements therefore does not affect it.
    return doc.dump(1) + "\n";
}

std::variant<ShardFile, ShardProblem> readShardText(const std::string& bytes)
{
    json doc;
    try {
        // Broken syntax, as in a file cut short, ends here, before anything is looked up.
        doc = json::parse(bytes);
    } catch (const json::exception&) {
        return shard::NotJson{};
    }
    // The order matters: contains() guards the [] access, which on a missing key would insert a
    // null into the document. A format that is not a string simply compares unequal.
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != kFormat)
        return shard::NotAShard{};
    try {
        const std::string stated = doc.at("checksum").get<std::string>();
        // Taken out so that the document is again what the writer hashed. Objects keep their keys
        // sorted in this library, so the compact text does not depend on the order in which the
        // file lists them.
        doc.erase("checksum");
        // Checked ahead of the fields, so an altered file is reported as altered and not by
        // whichever field happens to fail first. A file with no checksum at all ends as
        // UnexpectedContent.
        if (stated != checksumOf(doc))
            return shard::ChecksumMismatch{};
        ShardFile read;
        read.index = doc.at("shard").get<std::size_t>();
        read.count = doc.at("shards").get<std::size_t>();
        // Shards count from 0: of 3, the numbers 0, 1 and 2 are accepted and 3 is refused. A count
        // of 0 is refused as well.
        if (read.count < 1 || read.index >= read.count)
            return shard::NumberOutside{read.index, read.count};
        read.program = doc.at("program").get<std::string>();
        read.dataFile = doc.at("data_file").get<std::string>();
        read.dataSha256 = doc.at("data_sha256").get<std::string>();
        read.settings = doc.at("settings").get<std::map<std::string, std::string>>();
        read.jobs = doc.at("jobs").get<int>();
        // Has to precede the pairs, since both the range check in readPair and the order check
        // need the number of items.
        read.items = readItems(doc);
        read.run.seconds = readDouble(doc.at("seconds"));
        // Held with the other shards' until the merge: no room to spare.
        read.run.pairs.reserve(doc.at("pairs").size());
        // Pairs must rise strictly by pairIndex, so a repeated pair is refused like a misplaced
        // one. With 4 items, (0, 3) has index 2 and (1, 2) index 3: that order passes, the reverse
        // does not. Gaps are allowed, since a shard holds only some of the pairs.
        for (const json& j : doc.at("pairs")) {
            PairResult p = readPair(j, read.items.items.size());
            if (!read.run.pairs.empty()
                && pairIndex(read.run.pairs.back().first, read.run.pairs.back().second, read.items.items.size())
                       >= pairIndex(p.first, p.second, read.items.items.size()))
                throw Damaged{shard::PairsOutOfOrder{}};
            read.run.pairs.push_back(std::move(p));
        }
        return read;
    } catch (const Damaged& e) {
        // Thrown from any depth of the reading above; the partly filled shard is discarded and
        // only the reason is returned.
        return e.why;
    } catch (const json::exception&) {
        // The library's words for the key or type are a developer's.
        return shard::UnexpectedContent{};
    }
}

}  // namespace matrix
