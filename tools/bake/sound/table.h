#pragma once
// The text tables that sound sources are written in: one row a line, cells split by tabs.

#include "process.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pv::bake::sound {

/// A table read from a file. Blank lines and lines starting with '#' are skipped; the first other
/// line names the columns. Cells are separated by one or more tabs, so columns can be lined up;
/// a cell that has nothing to say holds "-".
class Table {
public:
    struct Row {
        int line = 0;
        std::vector<std::string> cells;
    };

    /// Reads `path`; throws SoundError naming the file and line when a row has more cells than
    /// there are columns, or when one of `required` is not among the columns.
    static Table read(const std::filesystem::path& path, const std::vector<std::string>& required);

    const std::filesystem::path& path() const { return path_; }
    const std::vector<Row>& rows() const { return rows_; }

    /// The cell of `column` in `row`; "-" where the row is short.
    const std::string& cell(const Row& row, std::string_view column) const;

    /// An error that points at `row`: "file:line: message".
    SoundError error(const Row& row, std::string_view message) const;

private:
    std::filesystem::path path_;
    std::vector<std::string> columns_;
    std::vector<Row> rows_;
};

/// The whole of a file; throws SoundError if it cannot be read.
std::string readText(const std::filesystem::path& path);

/// Splits on runs of spaces and tabs.
std::vector<std::string> words(std::string_view text);

/// Parses a number in seconds, decibels or cents; throws SoundError (with `what`) if it is not one.
double number(std::string_view text, std::string_view what);

} // namespace pv::bake::sound
