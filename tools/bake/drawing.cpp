/*
 * Expands a drawing into a single SVG text by editing its parsed XML tree in place. expandDrawing
 * makes an Expander, whose process method walks the tree from the root, fills placeholders through
 * substitute, and hands a <use> of an icon or of another file to icon or include. The include step
 * copies a piece into the tree, renames its ids and calls process on the copy, so pieces can hold
 * further pieces and see the values passed down to them. The icon set is the one object that
 * several expansions can share: the first lookup loads it and later ones only read it.
 */
#include "drawing.h"

#include "files.h"
#include "job.h"
#include "table.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <utility>

namespace pv::bake {

namespace fs = std::filesystem;

// ---- Icons -------------------------------------------------------------------------------

struct IconSet::Data {
    // Keyed by the name used in drawings; the map's sorted order also decides which names find
    // suggests.
    std::map<std::string, Icon> icons;
    std::map<std::string, std::string> aliases; // alias to the icon it stands for
    std::string error;                          // why the set could not be loaded
};

// Only keeps the path. The file is not touched until the first lookup, so an absent set matters
// only to drawings that name an icon.
IconSet::IconSet(fs::path file) : file_(std::move(file)) {}
// Defined here and not in the header because destroying the unique_ptr needs the complete Data
// type.
IconSet::~IconSet() = default;

// Loads the set on the first call; other threads that arrive meanwhile wait in call_once. A load
// failure is stored in error and the lambda returns normally, so the flag counts as done: the file
// is not tried again and later lookups report the same reason. After that the data is only read,
// so no further lock is needed.
const IconSet::Data& IconSet::data() const {
    std::call_once(loaded_, [this] {
        data_ = std::make_unique<Data>();
        auto text = readText(file_);
        if (!text) {
            data_->error = "the icon set is not installed (" + file_.string() + "; run scripts/fetch-icons)";
            return;
        }
        // The last argument turns parse exceptions off; bad JSON comes back as a discarded value,
        // tested next.
        auto json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_discarded() || !json.contains("icons")) {
            data_->error = file_.string() + " is not an icon set";
            return;
        }
        // Size for icons that state none of their own. With a set-wide width of 32, an icon
        // without a width gets 32, while one that says 24 keeps 24.
        double width = json.value("width", 16.0);
        double height = json.value("height", 16.0);
        for (auto& [name, value] : json["icons"].items()) {
            Icon icon;
            icon.body = value.value("body", "");
            icon.left = value.value("left", 0.0);
            icon.top = value.value("top", 0.0);
            icon.width = value.value("width", width);
            icon.height = value.value("height", height);
            data_->icons.emplace(name, std::move(icon));
        }
        if (json.contains("aliases")) {
            for (auto& [name, value] : json["aliases"].items()) data_->aliases[name] = value.value("parent", "");
        }
    });
    return *data_;
}

IconSet::Icon IconSet::find(const std::string& name) const {
    const Data& d = data();
    if (!d.error.empty()) throw Error(d.error);
    std::string key = name;
    // Follows aliases until a real icon is reached, so an icon wins over an alias of the same
    // name. The limit of four hops ends the loop when aliases point at each other.
    for (int hops = 0; hops < 4 && !d.icons.contains(key) && d.aliases.contains(key); ++hops) key = d.aliases.at(key);
    if (auto it = d.icons.find(key); it != d.icons.end()) return it->second;
    // Say what was probably meant.
    std::string hint;
    int shown = 0;
    for (const auto& [have, icon] : d.icons) {
        // Suggests at most four icons, in alphabetical order, that share the first three
        // characters: "carott" would bring up "carrot". Shorter names get no hint, and aliases are
        // not suggested.
        if (shown < 4 && name.size() >= 3 && have.find(name.substr(0, 3)) == 0) {
            hint += (shown++ ? ", " : "; the set has ") + have;
        }
    }
    throw Error("unknown icon \"" + name + "\"" + hint);
}

// ---- Placeholders --------------------------------------------------------------------------

namespace {
/// Where the "}}" that closes the "{{" at `open` starts, counting nested pairs.
size_t closing(const std::string& text, size_t open) {
    // For "{{edge|{{yellow}}}}" the depth goes to 1 at index 0 and 2 at index 7, back to 1 at 15
    // and to 0 at 17, so 17 is returned. Taking the first "}}" would cut the fallback short. The
    // extra ++i steps over the second brace of a pair so that it is not counted again.
    int depth = 0;
    for (size_t i = open; i + 1 < text.size(); ++i) {
        if (text.compare(i, 2, "{{") == 0) {
            ++depth;
            ++i;
        } else if (text.compare(i, 2, "}}") == 0) {
            if (--depth == 0) return i;
            ++i;
        }
    }
    return std::string::npos;
}
} // namespace

// Copies the text between placeholders and appends each value as it is. The search goes on behind
// the closing braces, so a value that was put in is not scanned again in this call.
std::string substitute(const std::string& text, const Values& values) {
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t open = text.find("{{", pos);
        if (open == std::string::npos) break;
        size_t close = closing(text, open);
        if (close == std::string::npos) throw Error("\"{{\" without \"}}\" in \"" + text + "\"");
        out.append(text, pos, open - pos);
        std::string inner = text.substr(open + 2, close - open - 2);
        // A fallback may itself hold placeholders: {{edge|{{yellow}}}}.
        size_t bar = inner.find('|');
        // Without a bar, substr takes the whole of inner. With several, the first one splits:
        // "a|{{b|red}}" gives the name "a" and the fallback "{{b|red}}".
        std::string name = inner.substr(0, bar);
        auto it = values.find(name);
        // An entry with an empty value still counts as found, so the fallback is not used for it.
        if (it != values.end()) {
            out += it->second;
        } else if (bar != std::string::npos) {
            // Expanded only when it is needed, so an unknown name inside an unused fallback raises
            // no error.
            out += substitute(inner.substr(bar + 1), values);
        } else {
            throw Error("placeholder {{" + name + "}} has no value");
        }
        pos = close + 2;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

Values loadPalette(const fs::path& file) {
    Values palette;
    if (!fs::exists(file)) return palette;
    auto table = readTable(file);
    requireColumns(table, {"name", "value"});
    // When a name occurs twice, the later row wins.
    for (const auto& row : table.rows) palette[row["name"]] = row["value"];
    return palette;
}

Values loadPaletteQuietly(const fs::path& file) {
    try {
        return loadPalette(file);
    } catch (const Error&) {
        // Only Error is swallowed; other exceptions, such as running out of memory, still pass
        // through.
        return {};
    }
}

// ---- Expansion -----------------------------------------------------------------------------

namespace {

int lineAt(const std::string& text, ptrdiff_t offset) {
    auto end = text.begin() + std::clamp<ptrdiff_t>(offset, 0, static_cast<ptrdiff_t>(text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
}

// load_buffer copies the text, so the caller's string need not outlive the document. The extra
// flag keeps whitespace that is the sole content of an element, which the default parse would
// drop.
void parseInto(pugi::xml_document& doc, const std::string& text) {
    auto result = doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result) throw Error("line " + std::to_string(lineAt(text, result.offset)) + ": " + result.description());
    if (std::string_view(doc.document_element().name()) != "svg") throw Error("not an SVG drawing (no <svg> root)");
}

// A missing attribute gives the fallback, but one that is present and does not start with a number
// is an error. std::stod stops at the first character that does not fit, so "10px" reads as 10.
double number(const pugi::xml_node& node, const char* name, double fallback) {
    auto a = node.attribute(name);
    if (!a) return fallback;
    try {
        return std::stod(a.value());
    } catch (const std::exception&) {
        throw Error(std::string("<") + node.name() + "> " + name + "=\"" + a.value() + "\" is not a number");
    }
}

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

/// Renames every id in these subtrees with a prefix, and every reference to one of them.
void prefixIds(const std::vector<pugi::xml_node>& roots, const std::string& prefix) {
    // Old id to new id, gathered over all the roots before any reference is rewritten, because a
    // shape in one root may refer to a gradient in another. Ids that are not in this map stay as
    // they are.
    std::map<std::string, std::string> renamed;
    for (auto root : roots) {
        for (auto n : root.select_nodes(".//*[@id] | self::*[@id]")) {
            auto id = n.node().attribute("id");
            renamed[id.value()] = prefix + id.value();
            id.set_value((prefix + id.value()).c_str());
        }
    }
    if (renamed.empty()) return;
    auto rewrite = [&](pugi::xml_attribute a) {
        std::string v = a.value();
        std::string name = a.name();
        // A local href is replaced as a whole: with prefix "i0_", "#g" becomes "#i0_g".
        if ((name == "href" || name == "xlink:href") && v.size() > 1 && v[0] == '#') {
            if (auto it = renamed.find(v.substr(1)); it != renamed.end()) a.set_value(("#" + it->second).c_str());
            return;
        }
        if (v.find("url(#") == std::string::npos) return;
        // Other attributes may hold several url(#...) parts amid other text, as style does, so the
        // value is rebuilt piece by piece: "fill:url(#g)" becomes "fill:url(#i0_g)". If a closing
        // bracket is missing, the rest is copied unchanged.
        std::string out;
        size_t pos = 0;
        while (true) {
            size_t at = v.find("url(#", pos);
            if (at == std::string::npos) break;
            size_t end = v.find(')', at);
            if (end == std::string::npos) break;
            std::string id = v.substr(at + 5, end - at - 5);
            out.append(v, pos, at - pos);
            auto it = renamed.find(id);
            out += "url(#" + (it == renamed.end() ? id : it->second) + ")";
            pos = end + 1;
        }
        out.append(v, pos, std::string::npos);
        a.set_value(out.c_str());
    };
    for (auto root : roots) {
        for (auto a : root.attributes()) rewrite(a);
        for (auto n : root.select_nodes(".//*")) {
            for (auto a : n.node().attributes()) rewrite(a);
        }
    }
}

// Holds the state of one expansion: the tree being edited, the parsed sources and the counters. It
// is meant for a single run.
class Expander {
public:
    Expander(fs::path top, const IconSet* icons) : top_(std::move(top)), icons_(icons) {}

    Expanded run(const Values& values) {
        auto text = readText(top_);
        if (!text) throw Error("cannot be read");
        parseInto(doc_, *text);
        process(doc_.document_element(), values, top_);
        std::ostringstream out;
        // Raw format adds no indentation or line breaks, which could otherwise show up as spaces
        // in text.
        doc_.save(out, "", pugi::format_raw);
        return {out.str(), read_};
    }

private:
    /// Where a message about `file` comes from, when it is not the drawing itself.
    std::string where(const fs::path& file) const {
        // The drawing itself needs no prefix. For a drawing art/boards/a.svg and a piece in
        // art/kit/buttons.svg the result is "in ../kit/buttons.svg: ".
        if (file == top_) return "";
        return "in " + file.lexically_relative(top_.parent_path()).string() + ": ";
    }

    // The <defs> directly under the root, made as its first child if there is none. Included
    // definitions and edge filters are collected here.
    pugi::xml_node defs() {
        auto root = doc_.document_element();
        auto d = root.child("defs");
        return d ? d : root.prepend_child("defs");
    }

    // Parses each source once per expansion, keyed by its normalised path so that different
    // spellings of one path share an entry. The documents are handed out const and keep their
    // placeholders; each include expands its own copy with its own values.
    const pugi::xml_document& load(const fs::path& file) {
        auto key = file.lexically_normal().string();
        if (auto it = cache_.find(key); it != cache_.end()) return *it->second;
        auto text = readText(file);
        if (!text)
            throw Error("includes " + file.lexically_relative(top_.parent_path()).string() + ", which cannot be read");
        read_.push_back(file.lexically_normal());
        auto doc = std::make_unique<pugi::xml_document>();
        try {
            parseInto(*doc, *text);
        } catch (const Error& e) {
            throw Error(where(file) + e.what());
        }
        return *cache_.emplace(key, std::move(doc)).first->second;
    }

    // Expands the node's own attributes, then its children, recursing into elements. `file` is the
    // source that the node came from: it names the place in errors and is the base for relative
    // includes.
    void process(pugi::xml_node node, const Values& scope, const fs::path& file) {
        try {
            for (auto a : node.attributes()) {
                if (std::string_view(a.value()).find("{{") != std::string_view::npos)
                    a.set_value(substitute(a.value(), scope).c_str());
            }
        } catch (const Error& e) {
            throw Error(where(file) + e.what());
        }
        // A snapshot, because include and icon insert a group beside the <use> and then remove the
        // <use>. Walking the live list would run over a removed node and visit the new group
        // again.
        std::vector<pugi::xml_node> children(node.children().begin(), node.children().end());
        for (auto child : children) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                if (std::string_view(child.value()).find("{{") != std::string_view::npos) {
                    try {
                        child.set_value(substitute(child.value(), scope).c_str());
                    } catch (const Error& e) {
                        throw Error(where(file) + e.what());
                    }
                }
                continue;
            }
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) == "use") {
                // Its own attributes first: the href may hold a placeholder.
                for (auto a : child.attributes()) {
                    if (std::string_view(a.value()).find("{{") != std::string_view::npos) {
                        try {
                            a.set_value(substitute(a.value(), scope).c_str());
                        } catch (const Error& e) {
                            throw Error(where(file) + e.what());
                        }
                    }
                }
                std::string href =
                    child.attribute("href") ? child.attribute("href").value() : child.attribute("xlink:href").value();
                // The replacement made by icon is not passed to process, so braces inside an
                // icon's body stay as they are.
                if (href.rfind("icon:", 0) == 0) {
                    icon(child, href.substr(5), file);
                    continue;
                }
                // A <use> of a local "#id", or one without href, falls through and is kept as an
                // ordinary element.
                if (!href.empty() && href[0] != '#') {
                    include(child, href, scope, file);
                    continue;
                }
            }
            // A group's data-* attributes are values for what it holds (a character's colours).
            Values inner;
            // Points at the inherited values until a data-* attribute turns up; only then are they
            // copied, so plain elements cost no copy of the map.
            const Values* childScope = &scope;
            for (auto a : child.attributes()) {
                std::string name = a.name();
                if (name.rfind("data-", 0) != 0) continue;
                if (childScope == &scope) inner = scope, childScope = &inner;
                try {
                    // Evaluated in the outer scope, so data-face="{{face}}" takes the inherited
                    // value, and attributes of the same element do not depend on their order.
                    inner[name.substr(5)] = substitute(a.value(), scope);
                } catch (const Error& e) {
                    throw Error(where(file) + e.what());
                }
            }
            // The new values hold for the element's own attributes too, not just for what is
            // inside it.
            process(child, *childScope, file);
        }
    }

    /// The group that replaces a <use>: its other attributes, and its transform followed by x, y.
    pugi::xml_node groupFor(pugi::xml_node use) {
        // Inserted before the <use>, which keeps its place in the drawing order. The <use> is left
        // in the tree, since the callers still read its data-* and size attributes and remove it
        // themselves.
        auto g = use.parent().insert_child_before("g", use);
        std::string transform = use.attribute("transform").value();
        double x = number(use, "x", 0);
        double y = number(use, "y", 0);
        for (auto a : use.attributes()) {
            std::string name = a.name();
            if (name == "href" || name == "xlink:href" || name == "x" || name == "y" || name == "width" ||
                name == "height" || name == "transform" || name.rfind("data-", 0) == 0)
                continue;
            g.append_attribute(a.name()) = a.value();
        }
        if (x != 0 || y != 0) {
            std::ostringstream t;
            // The translation goes last, so an existing transform applies to x and y as well:
            // scale(2) with x="10" gives "scale(2) translate(10 0)", a shift of 20 outside the
            // group. SVG treats x and y of a <use> the same way.
            t << transform << (transform.empty() ? "" : " ") << "translate(" << x << " " << y << ")";
            transform = t.str();
        }
        if (!transform.empty()) g.append_attribute("transform") = transform.c_str();
        return g;
    }

    void include(pugi::xml_node use, const std::string& href, const Values& scope, const fs::path& file) {
        size_t hash = href.find('#');
        if (hash == std::string::npos || hash + 1 == href.size())
            throw Error(where(file) + "include \"" + href + "\" names no element (write file.svg#id)");
        // Counts includes that are still open, not their total: sixteen levels pass and the
        // seventeenth fails. This is what stops a piece that includes itself.
        if (++depth_ > 16) throw Error(where(file) + "includes nest too deep (does a piece include itself?)");
        // Relative to the including file: "../../kit/buttons.svg" in art/a/b/x.svg leads to
        // art/kit/buttons.svg.
        fs::path target = (file.parent_path() / href.substr(0, hash)).lexically_normal();
        std::string id = href.substr(hash + 1);
        const auto& source = load(target);
        auto element =
            source.find_node([&](pugi::xml_node n) { return std::string_view(n.attribute("id").value()) == id; });
        if (!element) throw Error(where(file) + "includes " + href + ", which has no element with id \"" + id + "\"");

        // The piece inherits the values around the <use>, and the data-* attributes override them.
        // Those were already expanded by process in the caller's scope.
        Values inner = scope;
        for (auto a : use.attributes()) {
            std::string name = a.name();
            if (name.rfind("data-", 0) == 0) inner[name.substr(5)] = a.value();
        }
        auto g = groupFor(use);
        std::string name = element.name();
        if (name == "symbol" || name == "svg") {
            // A <symbol> is not drawn where it stands, so its children are copied without it; an
            // <svg> root is unwrapped likewise.
            for (auto c : element.children()) g.append_copy(c);
        } else {
            // The piece's own transform only places it on its sheet; the include places it here.
            auto copy = g.append_copy(element);
            copy.remove_attribute("transform");
            copy.remove_attribute("id");
        }
        // The group and each copied definition are separate subtrees, but they must be renamed
        // together so that references between them still match.
        std::vector<pugi::xml_node> roots{g};
        auto target_defs = defs();
        for (auto d : source.document_element().children("defs")) {
            for (auto c : d.children()) roots.push_back(target_defs.append_copy(c));
        }
        // An id on the <use> names the copy in this drawing (a character's part): it stays.
        std::string ownId = g.attribute("id").value();
        // Taken off first, because prefixIds also renames the id of a root.
        g.remove_attribute("id");
        // Must come before the process calls below. Nested pieces are then copied in afterwards
        // and carry only their own prefix.
        prefixIds(roots, "i" + std::to_string(counter_++) + "_");
        if (!ownId.empty()) g.append_attribute("id") = ownId.c_str();
        use.parent().remove_child(use);
        // Passing target makes nested relative paths start from the piece's folder. depth_ goes
        // down only after this, so it covers everything nested inside.
        for (auto r : roots) process(r, inner, target);
        --depth_;
    }

    void icon(pugi::xml_node use, const std::string& name, const fs::path& file) {
        if (!icons_) throw Error(where(file) + "names icon \"" + name + "\" but no icon set is given");
        IconSet::Icon found;
        try {
            found = icons_->find(name);
        } catch (const Error& e) {
            throw Error(where(file) + e.what());
        }
        // Added for each icon drawn, so the set's path can occur more than once in the list.
        read_.push_back(icons_->file());
        std::string body = found.body;
        if (auto recolor = std::string(use.attribute("data-recolor").value()); !recolor.empty()) {
            std::istringstream pairs(recolor);
            std::string pair;
            // Matching ignores case by searching a lower-case twin of the body. Lowering works
            // byte by byte and both strings get the same replacements, so a position found in one
            // is valid in the other.
            std::string lowered = lower(body);
            while (pairs >> pair) {
                size_t colon = pair.find(':');
                if (colon == std::string::npos)
                    throw Error(where(file) + "data-recolor wants from:to pairs, not \"" + pair + "\"");
                std::string from = lower(pair.substr(0, colon));
                std::string to = pair.substr(colon + 1);
                // Continues behind the inserted text, so a pair does not match its own result.
                // Later pairs do see the results of earlier ones: "#111111:#222222
                // #222222:#333333" turns both colours into #333333.
                for (size_t at = lowered.find(from); at != std::string::npos; at = lowered.find(from, at + to.size())) {
                    body.replace(at, from.size(), to);
                    lowered.replace(at, from.size(), lower(to));
                }
            }
        }
        pugi::xml_document parsed;
        // The body may be several elements side by side, while a document needs one root.
        std::string wrapped = "<svg xmlns=\"http://www.w3.org/2000/svg\">" + body + "</svg>";
        if (!parsed.load_buffer(wrapped.data(), wrapped.size()))
            throw Error(where(file) + "icon \"" + name + "\" does not parse");

        auto g = groupFor(use);
        // A nested <svg> whose viewBox is the icon's own area does the scaling: a 32 by 32 icon in
        // a 64 by 64 box is drawn at twice its size. Without width and height it keeps its own
        // size.
        auto box = g.append_child("svg");
        box.append_attribute("width") = number(use, "width", found.width);
        box.append_attribute("height") = number(use, "height", found.height);
        std::ostringstream view;
        view << found.left << " " << found.top << " " << found.width << " " << found.height;
        box.append_attribute("viewBox") = view.str().c_str();
        // A nested <svg> clips to its box by default, which would cut off strokes that reach over
        // the icon's border.
        box.append_attribute("overflow") = "visible";
        for (auto c : parsed.document_element().children()) box.append_copy(c);
        std::string prefix = "c" + std::to_string(counter_++) + "_";
        prefixIds({box}, prefix); // the group, with the <use>'s own id, is not in it

        if (auto edge = std::string(use.attribute("data-edge").value()); !edge.empty()) {
            double width = number(use, "data-edge-width", 1.5);
            // Builds the edge in steps: widen the icon's alpha by the radius, fill that shape with
            // the edge colour, then draw the icon over it.
            auto filter = defs().append_child("filter");
            std::string id = prefix + "edge";
            filter.append_attribute("id") = id.c_str();
            // Leaves a fifth of the box free on each side for the widened shape, which would be
            // cut off at the filter's region.
            filter.append_attribute("x") = "-20%";
            filter.append_attribute("y") = "-20%";
            filter.append_attribute("width") = "140%";
            filter.append_attribute("height") = "140%";
            auto grow = filter.append_child("feMorphology");
            grow.append_attribute("in") = "SourceAlpha";
            grow.append_attribute("operator") = "dilate";
            grow.append_attribute("radius") = width;
            grow.append_attribute("result") = "grown";
            auto ink = filter.append_child("feFlood");
            ink.append_attribute("flood-color") = edge.c_str();
            ink.append_attribute("result") = "ink";
            auto cut = filter.append_child("feComposite");
            cut.append_attribute("in") = "ink";
            cut.append_attribute("in2") = "grown";
            cut.append_attribute("operator") = "in";
            cut.append_attribute("result") = "edge";
            auto merge = filter.append_child("feMerge");
            merge.append_child("feMergeNode").append_attribute("in") = "edge";
            merge.append_child("feMergeNode").append_attribute("in") = "SourceGraphic";
            // Set on the group, outside the nested <svg>, so the radius is not scaled by the
            // icon's viewBox.
            g.append_attribute("filter") = ("url(#" + id + ")").c_str();
        }
        use.parent().remove_child(use);
    }

    fs::path top_;
    const IconSet* icons_;
    pugi::xml_document doc_;
    std::map<std::string, std::unique_ptr<pugi::xml_document>> cache_;
    std::vector<fs::path> read_;
    // Shared by includes and icons and raised for each, so no two copies in one drawing get the
    // same prefix.
    int counter_ = 0;
    int depth_ = 0;
};

} // namespace

// A new Expander for each call starts the id numbering at 0, so equal input gives equal ids.
// `icons` may be null as long as the drawing names no icon.
Expanded expandDrawing(const fs::path& file, const Values& values, const IconSet* icons) {
    return Expander(file, icons).run(values);
}

} // namespace pv::bake
