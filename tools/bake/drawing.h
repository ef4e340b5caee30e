#pragma once
// Turns a drawing of art/ into plain SVG that the rasteriser draws. Three things are expanded:
//
// Placeholders. "{{name}}" or "{{name|fallback}}" in any attribute or text takes a value from,
// in order: the data-* attributes of the include it stands in (or of a group around it), the
// drawing's variant row, the palette. A name with no value and no fallback fails, naming it.
//
// Includes. <use href="../../kit/buttons.svg#round" x="10" y="20" data-face="{{green}}"/> puts a
// copy of the element with id "round" of that file (a path relative to the including file) in
// place of the <use>, moved by x and y, with the <use>'s transform and other attributes on a
// group around it. The included file's <defs> come along; ids are renamed so that two copies
// never clash. Includes nest.
//
// Icons. <use href="icon:carrot" x="0" y="0" width="64" height="64"/> draws that icon of the icon
// set into the box. data-recolor="#ff822d:#FFB02E #ff6723:#F4626B" swaps colours of the icon;
// data-edge="#43294F" (with data-edge-width, in drawing units, 1.5 if not given) draws a thin
// dark edge around it. An icon that the set does not have fails, naming it.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pv::bake {

using Values = std::map<std::string, std::string>;

/// The icon set, loaded once on first use and then shared by every thread.
class IconSet {
public:
    explicit IconSet(std::filesystem::path file);
    ~IconSet();
    IconSet(const IconSet&) = delete;
    IconSet& operator=(const IconSet&) = delete;

    struct Icon {
        std::string body; // SVG elements
        double left = 0, top = 0, width = 32, height = 32;
    };
    /// The icon of that name (or alias); throws Error when the set lacks it or is not installed.
    Icon find(const std::string& name) const;
    const std::filesystem::path& file() const { return file_; }

private:
    struct Data;
    const Data& data() const;
    std::filesystem::path file_;
    mutable std::unique_ptr<Data> data_;
    mutable std::once_flag loaded_;
};

struct Expanded {
    std::string svg;                         // plain SVG text
    std::vector<std::filesystem::path> read; // every file read besides the drawing itself
};

/// Expands the drawing `file` with these values. Throws Error saying what is wrong and where
/// ("line 7: ...", or naming the included file).
Expanded expandDrawing(const std::filesystem::path& file, const Values& values, const IconSet* icons);

/// The colour names of art/kit/palette.table (columns name and value); empty when the file does
/// not exist. Throws Error when it does not parse.
Values loadPalette(const std::filesystem::path& file);
/// The same, but empty when the palette does not parse (the pictures report that).
Values loadPaletteQuietly(const std::filesystem::path& file);
/// Where the palette of an art folder is.
inline std::filesystem::path paletteOf(const std::filesystem::path& art) { return art / "kit" / "palette.table"; }

/// Replaces the placeholders of one string. Throws Error on a name without a value.
std::string substitute(const std::string& text, const Values& values);

} // namespace pv::bake
