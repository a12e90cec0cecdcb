// Why a file is no whole shard file of a matrix, one reason per kind of
// matrix::ShardProblem (matrix/shard_file.h), made from the values it
// carries. The merge says "FILE cannot be merged: " before the reason and a
// full stop after it. (The texts sit below the matrix, so each function
// takes the problem's values; the merge picks the function by the kind.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace texts {

std::string shardNotJsonReason();
std::string shardNotAShardReason();
std::string shardChecksumReason();
std::string shardNumberReason(std::size_t index, std::size_t count);

// Damage under a fitting checksum: "it is damaged: " and what is wrong.
std::string shardNotANumberReason(const std::string& text);
std::string shardPairOutsideReason(std::size_t first, std::size_t second, std::size_t items);
std::string shardStatusReason(const std::string& status);
std::string shardMethodReason(const std::string& method);
std::string shardFigureCountReason(std::size_t figures);
std::string shardWarningKindReason(const std::string& kind);
std::string shardSkipReasonReason(const std::string& sentence);
std::string shardCategoryNamesReason(const std::string& item, std::int32_t values, std::size_t names);
std::string shardPairOrderReason();

std::string shardContentReason();

}  // namespace texts
