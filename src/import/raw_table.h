// A data file as read, before any column is taken as an item: one text or
// number per cell, missing answers already recognised, and where each row
// came from so that a refusal can point at it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace import {

struct RawCell {
    enum class Kind : std::uint8_t { missing, number, text };
    Kind kind = Kind::missing;
    double number = 0.0;  // when kind == number
    std::string text;     // the field as written (CSV) or the value as text (SPSS, Stata)
};

// A value label of a statistical package's file: the category name of a code.
struct ValueLabel {
    double value = 0.0;
    std::string label;
};

// A column's cells, row by row, each distinct cell kept once: a row holds
// the 4-byte index of its cell, so that an answer takes 4 bytes however the
// file wrote it (a questionnaire's columns repeat a few values over many
// rows), where a cell of its own would take 48.
class CellColumn {
public:
    void push_back(RawCell cell);
    void reserve(std::size_t rows) { rows_.reserve(rows); }
    std::size_t size() const { return rows_.size(); }
    const RawCell& operator[](std::size_t row) const { return distinct_[rows_[row]]; }
    // The distinct cells in the order they first appear, and which one a row holds.
    const std::vector<RawCell>& distinct() const { return distinct_; }
    std::uint32_t indexAt(std::size_t row) const { return rows_[row]; }
    // Done adding: frees the lookup that finds a cell among the distinct ones.
    void finish();

private:
    std::size_t slotOf(const RawCell& cell) const;
    void rehash(std::size_t slots);

    std::vector<std::uint32_t> rows_;
    std::vector<RawCell> distinct_;
    std::vector<std::uint32_t> lookup_;  // open addressing: indices into distinct_, kEmpty where free
};

struct RawColumn {
    std::string name;
    CellColumn cells;                // one per row
    std::vector<ValueLabel> labels;  // SPSS and Stata only
    bool stringVariable = false;     // declared as text by the package
    bool dateVariable = false;       // a date or time format
};

struct RawTable {
    std::string path;
    std::vector<RawColumn> columns;
    std::int64_t rows = 0;
    // CSV: the file line each data row starts on; none for SPSS and Stata,
    // whose rows are cases without lines, nor for a table held in memory.
    std::optional<std::vector<std::int64_t>> rowLines;
};

}  // namespace import
