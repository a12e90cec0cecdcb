// Why a data file cannot be used, as values: one small struct per kind, with
// the file, the place (line; row and column) and the text at fault where
// there is one. The sentence a user reads is made from it by
// texts::importProblemText (texts/import_text.h), the same for the command
// line, the matrix view and the R and Python packages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "import/package_format.h"
#include "import/skipped_column.h"
#include "platform/file_problem.h"

namespace import {

// Where a cell of a table stands: the row (0-based) and, for a text file, the
// line that row starts on (none for the statistical packages' cases).
struct CellPlace {
    std::int64_t row = 0;
    std::optional<std::int64_t> line;
    std::size_t column = 0;  // 0-based
    std::string columnName;
};

namespace problem {

// Reading the file.
struct FileTooLarge { std::uintmax_t limitBytes = 0; };
struct CannotOpen { platform::FileProblem why; };
struct LineNotDecodable {
    std::string encodingName;   // as users name it: "UTF-8", "Shift-JIS"
    platform::FileProblem why;  // its line is the place
    bool guessed = false;       // the encoding was a guess the user may replace
};
struct IsFolder {};
struct OutOfMemory {};

// A CSV/TSV table.
struct EmptyFile {};
struct SepLineDeclaresNothing { std::string lineText; };
struct NoHeaderAfterSepLine { char delimiter = ','; };
struct NoDelimiter {};
struct HeaderWithoutDeclaredDelimiter {
    std::int64_t line = 0;
    char delimiter = ',';
};
struct DuplicateHeaderName {
    std::size_t first = 0;  // 0-based columns
    std::size_t second = 0;
    std::string name;
};
struct FieldCount {
    std::int64_t line = 0;
    std::size_t fields = 0;
    char delimiter = ',';
    std::size_t headerFields = 0;
};
struct FieldTooLong {
    std::int64_t line = 0;
    std::size_t limitBytes = 0;
};
struct MisplacedQuote {
    std::int64_t line = 0;
    std::string parserReason;  // libcsv's words
};
struct UnclosedQuote { std::int64_t line = 0; };

// An SPSS or Stata file.
struct PackageUnreadable {
    PackageFormat format = PackageFormat::spss;
    std::string readstatReason;  // ReadStat's words for its status
    std::optional<std::string> readstatDetail;  // what its error handler added, if it said anything
};
struct PackageColumnLength {
    PackageFormat format = PackageFormat::spss;
    std::string name;
    std::size_t values = 0;
    std::int64_t rows = 0;
};
struct PackageNotBuilt { PackageFormat format = PackageFormat::spss; };

// The items.
struct NotACode {
    CellPlace at;
    std::string text;
};
struct NamedTwice { std::string name; };
struct NoSuchColumn {
    std::string name;
    std::vector<std::string> columns;  // every column's name, in file order
};
struct ChosenColumnUnusable {  // a named column that cannot be an item
    SkippedColumn column;
};
struct TooFewItems { std::size_t items = 0; };

}  // namespace problem

struct ImportProblem {
    using Kind = std::variant<problem::FileTooLarge, problem::CannotOpen, problem::LineNotDecodable, problem::IsFolder,
                              problem::OutOfMemory, problem::EmptyFile, problem::SepLineDeclaresNothing,
                              problem::NoHeaderAfterSepLine, problem::NoDelimiter,
                              problem::HeaderWithoutDeclaredDelimiter, problem::DuplicateHeaderName,
                              problem::FieldCount, problem::FieldTooLong, problem::MisplacedQuote,
                              problem::UnclosedQuote, problem::PackageUnreadable, problem::PackageColumnLength,
                              problem::PackageNotBuilt, problem::NotACode, problem::NamedTwice,
                              problem::NoSuchColumn, problem::ChosenColumnUnusable, problem::TooFewItems>;
    std::string path;  // the file, as the user gave it
    Kind kind;
};

template <class T>
using Imported = std::variant<T, ImportProblem>;

}  // namespace import
