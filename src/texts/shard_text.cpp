/*
 * Makes the reasons for rejecting a shard file out of plain values. Reasons about a particular
 * wrong value or order go through one helper that adds the damage opening, while the others are
 * returned without it. The results are fragments with no closing stop, because the caller builds
 * the sentence around them.
 */
#include "texts/shard_text.h"

#include "platform/number_text.h"

namespace texts {

namespace {

// The cast matches the signed 64-bit argument used for counts; the digits do not follow the user's
// regional settings.
std::string number(std::size_t n) { return platform::plainInteger(static_cast<std::int64_t>(n)); }

// Callers pass only the rest of the clause, so the opening must not be repeated in their text.
std::string damaged(const std::string& what) { return "it is damaged: " + what; }

}  // namespace

std::string shardNotJsonReason()
{
    return "it is not a whole JSON document (a file cut short, or another kind of file)";
}

std::string shardNotAShardReason() { return "it is not a shard file of a matrix"; }

std::string shardChecksumReason()
{
    return "its content does not match its checksum: the file was changed or damaged";
}

std::string shardNumberReason(std::size_t index, std::size_t count)
{
    // Both numbers are shown as given, with no shift between counting from 0 and from 1.
    return "it calls itself shard " + number(index) + " of " + number(count);
}

// The quotes keep an empty or blank text visible in the message.
std::string shardNotANumberReason(const std::string& text) { return damaged("\"" + text + "\" is not a number"); }

std::string shardPairOutsideReason(std::size_t first, std::size_t second, std::size_t items)
{
    // With 2, 9 and 5 this reads "it is damaged: a pair names items 2 and 9 of 5". The indices are
    // not shifted here either.
    return damaged("a pair names items " + number(first) + " and " + number(second) + " of " + number(items));
}

std::string shardStatusReason(const std::string& status) { return damaged("a pair's status is \"" + status + "\""); }

std::string shardMethodReason(const std::string& method) { return damaged("a pair's method is \"" + method + "\""); }

std::string shardFigureCountReason(std::size_t figures) { return damaged("a pair has " + number(figures) + " figures"); }

std::string shardWarningKindReason(const std::string& kind) { return damaged("a warning's kind is \"" + kind + "\""); }

std::string shardSkipReasonReason(const std::string& sentence)
{
    return damaged("a skipped column's reason is \"" + sentence + "\"");
}

std::string shardCategoryNamesReason(const std::string& item, std::int32_t values, std::size_t names)
{
    // The value count is a signed 32-bit number and goes straight to plainInteger; the name count
    // is a size_t and needs the helper's cast.
    return damaged("item " + item + " has " + platform::plainInteger(values) + " values but " + number(names)
                   + " names");
}

std::string shardPairOrderReason() { return damaged("its pairs are not in order"); }

std::string shardContentReason() { return "its content is not what the program writes"; }

}  // namespace texts
