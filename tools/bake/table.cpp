/*
 * Turns the text of a pipe table into rows whose cells are looked up by column name. parseTable
 * goes line by line, cuts each row with splitRow, takes the first as the header and files later
 * cells under its names. readTable feeds it a file, and requireColumns is a separate check on the
 * finished table.
 */
#include "table.h"

#include "files.h"
#include "job.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace pv::bake {

namespace {

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

std::vector<std::string> splitRow(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::string body = trim(line);
    // Drop the outer bars.
    body = body.substr(1);
    // A closing bar is optional, and an escaped one belongs to the cell: in "| a \|" the last cell
    // is "a |".
    if (!body.empty() && body.back() == '|' && (body.size() < 2 || body[body.size() - 2] != '\\')) body.pop_back();
    for (size_t i = 0; i < body.size(); ++i) {
        // A backslash before anything but a bar stays in the cell as it is.
        if (body[i] == '\\' && i + 1 < body.size() && body[i + 1] == '|') {
            cell += '|';
            ++i;
        } else if (body[i] == '|') {
            cells.push_back(trim(cell));
            cell.clear();
        } else {
            cell += body[i];
        }
    }
    cells.push_back(trim(cell));
    return cells;
}

// An empty cell rules a row out, so a row of blank cells counts as data.
bool isSeparator(const std::vector<std::string>& cells) {
    return std::ranges::all_of(
        cells, [](const std::string& c) { return !c.empty() && c.find_first_not_of("-: ") == std::string::npos; });
}

} // namespace

Table parseTable(const std::string& text) {
    Table table;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool haveHeader = false;
    while (std::getline(in, line)) {
        // Skipped lines count too, so the number matches the line in the file.
        ++number;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        if (t[0] != '|') throw Error("line " + std::to_string(number) + ": a row starts with |");
        auto cells = splitRow(t);
        if (!haveHeader) {
            std::set<std::string> seen;
            // Rows are keyed by column name, so a name used twice would let one cell overwrite
            // another.
            for (const auto& c : cells) {
                if (c.empty()) throw Error("line " + std::to_string(number) + ": a column without a name");
                if (!seen.insert(c).second)
                    throw Error("line " + std::to_string(number) + ": column \"" + c + "\" twice");
            }
            table.columns = cells;
            haveHeader = true;
            continue;
        }
        // Tested before the cell count, so a separator may have fewer or more cells than the
        // header.
        if (isSeparator(cells)) continue;
        if (cells.size() != table.columns.size()) {
            throw Error("line " + std::to_string(number) + ": " + std::to_string(cells.size()) +
                        " cells where the header has " + std::to_string(table.columns.size()));
        }
        TableRow row;
        row.line = number;
        for (size_t i = 0; i < cells.size(); ++i) row.cells[table.columns[i]] = cells[i];
        table.rows.push_back(std::move(row));
    }
    if (!haveHeader) throw Error("no header row");
    return table;
}

Table readTable(const std::filesystem::path& file) {
    auto text = readText(file);
    if (!text) throw Error("cannot be read");
    return parseTable(*text);
}

void requireColumns(const Table& table, const std::vector<std::string>& columns) {
    for (const auto& c : columns) {
        bool found = false;
        for (const auto& have : table.columns) found = found || have == c;
        if (!found) throw Error("no column \"" + c + "\"");
    }
}

} // namespace pv::bake
