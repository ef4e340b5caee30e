#pragma once
// The bake's tables: a pipe table as in Markdown, one row a line.
//
//     # comments and blank lines are ignored
//     | name                | face    | glyph |
//     |---------------------|---------|-------|
//     | Setting_setting.png | #FFB02E | gear  |
//
// The first row names the columns. Cells are trimmed; "\|" stands for a bar inside a cell.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace pv::bake {

struct TableRow {
    int line = 0;                             // where it stands in its file, from 1
    std::map<std::string, std::string> cells; // column name to value
    const std::string& operator[](const std::string& column) const { return cells.at(column); }
};

struct Table {
    std::vector<std::string> columns;
    std::vector<TableRow> rows;
};

/// Parses a table; throws Error ("line N: ...") on a row with the wrong number of cells, a
/// missing header or a column named twice.
Table parseTable(const std::string& text);
/// Reads and parses a table file; throws Error when it cannot be read.
Table readTable(const std::filesystem::path& file);
/// Throws Error unless the table has every one of `columns`.
void requireColumns(const Table& table, const std::vector<std::string>& columns);

} // namespace pv::bake
