/*
 * Turns a tab-separated file into checked rows and offers small text helpers that don't depend on
 * the table. Reading goes line by line through the splitter; the first line kept becomes the
 * column list, and later rows are held to its width. Cell lookup relies on that width check, and
 * failures surface as SoundError.
 */
#include "table.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace pv::bake::sound {
namespace {

// A run of tabs counts as one separator and blank cells are dropped, so "a", two tabs, " b " gives
// {"a", "b"}. An empty cell therefore can't hold a place: the cells after it would shift left,
// which is why "-" is written instead.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cells;
    size_t pos = 0;
    while (pos < line.size()) {
        size_t end = line.find('\t', pos);
        if (end == std::string::npos) end = line.size();
        std::string cell = line.substr(pos, end - pos);
        while (!cell.empty() && cell.back() == ' ') cell.pop_back();
        while (!cell.empty() && cell.front() == ' ') cell.erase(cell.begin());
        if (!cell.empty()) cells.push_back(cell);
        pos = line.find_first_not_of('\t', end);
        if (pos == std::string::npos) break;
    }
    return cells;
}

} // namespace

Table Table::read(const std::filesystem::path& path, const std::vector<std::string>& required) {
    std::ifstream in(path);
    if (!in) throw SoundError(path.string() + ": cannot be read");
    Table table;
    table.path_ = path;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Skipped lines count too, so the number matches the line in the file.
        ++number;
        // Without this, a file with CRLF endings could leave '\r' on its last column name, which
        // would then match no lookup.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::vector<std::string> cells = splitTabs(line);
        if (table.columns_.empty()) {
            table.columns_ = std::move(cells);
            continue;
        }
        Row row{number, std::move(cells)};
        if (row.cells.size() > table.columns_.size()) {
            throw table.error(row, "has " + std::to_string(row.cells.size()) + " cells, but the table has " +
                                       std::to_string(table.columns_.size()) + " columns");
        }
        table.rows_.push_back(std::move(row));
    }
    // A file with no header line leaves the columns empty, so it fails here on the first required
    // name.
    for (const std::string& column : required) {
        if (std::find(table.columns_.begin(), table.columns_.end(), column) == table.columns_.end())
            throw SoundError(path.string() + ": has no column \"" + column + "\"");
    }
    return table;
}

// An unknown column gives index columns_.size(), which no row from read() reaches, so it also
// yields "-".
const std::string& Table::cell(const Row& row, std::string_view column) const {
    // Static because the function returns a reference that must outlive the call.
    static const std::string none = "-";
    auto it = std::find(columns_.begin(), columns_.end(), column);
    size_t index = static_cast<size_t>(it - columns_.begin());
    return index < row.cells.size() ? row.cells[index] : none;
}

SoundError Table::error(const Row& row, std::string_view message) const {
    std::ostringstream text;
    text << path_.string() << ':' << row.line << ": " << message;
    return SoundError(text.str());
}

std::string readText(const std::filesystem::path& path) {
    // Binary mode keeps the size from tellg equal to the bytes read returns.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SoundError(path.string() + ": cannot be read");
    in.seekg(0, std::ios::end);
    std::string text(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (!in) throw SoundError(path.string() + ": cannot be read");
    return text;
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t start = text.find_first_not_of(" \t", pos);
        if (start == std::string_view::npos) break;
        size_t end = text.find_first_of(" \t", start);
        if (end == std::string_view::npos) end = text.size();
        out.emplace_back(text.substr(start, end - start));
        pos = end;
    }
    return out;
}

double number(std::string_view text, std::string_view what) {
    double value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars rejects a leading '+', so "+3" is parsed from the '3'.
    if (!text.empty() && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Requiring ptr to reach the end refuses trailing text: "1.5s" stops at the 's' and throws.
    if (text.empty() || ec != std::errc() || ptr != end)
        throw SoundError(std::string(what) + " \"" + std::string(text) + "\" is not a number");
    return value;
}

} // namespace pv::bake::sound
