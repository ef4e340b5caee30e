// Texts: each art/texts/NAME.table becomes the property list NAME.plist, a dictionary with one
// array of strings for each column, in row order. A column named "number" counts the rows
// from 0; it is checked, so that a row left out or moved cannot shift every later text, and it
// is not written.

#include "files.h"
#include "job.h"
#include "table.h"

#include <algorithm>
#include <string>

namespace pv::bake {

namespace fs = std::filesystem;

namespace {

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string propertyList(const Table& table) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& column : table.columns) {
        if (column == "number") continue;
        xml += "  <key>" + escaped(column) + "</key>\n  <array>\n";
        for (const auto& row : table.rows) xml += "    <string>" + escaped(row[column]) + "</string>\n";
        xml += "  </array>\n";
    }
    return xml + "</dict>\n</plist>\n";
}

void checkNumbers(const Table& table) {
    if (std::find(table.columns.begin(), table.columns.end(), "number") == table.columns.end()) return;
    for (size_t i = 0; i < table.rows.size(); ++i)
        if (table.rows[i]["number"] != std::to_string(i))
            throw Error("line " + std::to_string(table.rows[i].line) + ": number " + table.rows[i]["number"] +
                        " where " + std::to_string(i) + " was due");
}

void planTexts(Plan& plan) {
    const fs::path folder = plan.art() / "texts";
    if (!fs::is_directory(folder)) return;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".table") continue;
        const fs::path& file = entry.path();
        Job job;
        job.source = file;
        job.outputs = {file.stem().string() + ".plist"};
        job.make = [file](JobContext& ctx) {
            Table table = readTable(file);
            checkNumbers(table);
            ctx.write(0, propertyList(table));
        };
        plan.add(std::move(job));
    }
}

const KindRegistration texts{{"texts", 1, planTexts}};

} // namespace

} // namespace pv::bake
