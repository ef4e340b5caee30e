/*
 * Turns property list XML into a tree of values and reads that tree leniently. load() fetches the
 * asset and passes its bytes to parse(), which lets pugixml build the document, steps inside the
 * <plist> element and has a Reader convert the rest recursively. The first fault stops the whole
 * conversion: its message is kept in the reader while an empty optional travels up through the
 * callers. On the reading side, a wrong kind or a missing entry yields a fallback or a shared
 * empty object, so lookups can be chained without checks.
 */
#include "platform/storage/plist.h"

#include "platform/base/assets.h"
#include "platform/base/events.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>

namespace pv::plist {
namespace {

// One lasting empty value, so that the lookup operators can return a reference even when there is
// nothing to refer to.
const Value& nothing() {
    static const Value empty;
    return empty;
}

// Deeper nesting than any real list: refused rather than risking the stack.
constexpr int kMaxDepth = 128;

std::string_view trimmed(const char* text) {
    std::string_view s(text);
    const char* space = " \t\r\n";
    size_t first = s.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    // For "  42\n" the first kept character is at 2 and the last at 3, so the length is 3 - 2 + 1
    // = 2 and "42" remains.
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

template <typename Number> bool parseNumber(std::string_view text, Number& out) {
    // std::from_chars does not accept a leading plus sign, so it is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up: "12" passes, while "12px" stops at the "p" and is refused. A
    // number too large for the type fails through the error code.
    return ec == std::errc() && end == text.data() + text.size();
}

// Turns one value element into a Value, or says what is wrong with it.
class Reader {
public:
    std::string error;

    std::optional<Value> read(const pugi::xml_node& node, int depth) {
        // The root is read at depth 0, so values at depth 128 still pass and those at 129 are
        // refused.
        if (depth > kMaxDepth) return fail(node, "nested too deeply");
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) return readDict(node, depth);
        if (std::strcmp(name, "array") == 0) {
            Value::Array array;
            for (pugi::xml_node child : node.children()) {
                // Comments and the white space between elements are nodes too, but not values.
                if (child.type() != pugi::node_element) continue;
                auto value = read(child, depth + 1);
                if (!value) return std::nullopt;
                array.push_back(std::move(*value));
            }
            return Value(std::move(array));
        }
        // Taken as written, without trimming, since spaces may belong to the text. A date is not
        // interpreted.
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0)
            return Value(std::string(node.text().get()));
        if (std::strcmp(name, "data") == 0) {
            // Only the line breaks and indentation are taken out; the base64 text is kept encoded.
            std::string base64;
            for (const char* c = node.text().get(); *c; ++c)
                if (!std::strchr(" \t\r\n", *c)) base64 += *c;
            return Value(std::move(base64));
        }
        if (std::strcmp(name, "integer") == 0) {
            int64_t v = 0;
            if (!parseNumber(trimmed(node.text().get()), v)) return fail(node, "not an integer");
            return Value(v);
        }
        if (std::strcmp(name, "real") == 0) {
            double v = 0;
            if (!parseNumber(trimmed(node.text().get()), v)) return fail(node, "not a real number");
            return Value(v);
        }
        if (std::strcmp(name, "true") == 0) return Value(true);
        if (std::strcmp(name, "false") == 0) return Value(false);
        return fail(node, "unknown element <" + std::string(name) + ">");
    }

private:
    std::optional<Value> readDict(const pugi::xml_node& node, int depth) {
        Value::Dict dict;
        // Doubles as the state of the loop: empty while a <key> is expected, set while its value
        // is awaited.
        pugi::xml_node key;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (!key) {
                if (std::strcmp(child.name(), "key") != 0) return fail(child, "a <key> must come first in a <dict>");
                key = child;
                continue;
            }
            auto value = read(child, depth + 1);
            if (!value) return std::nullopt;
            // A repeated key replaces the earlier value, so the last one in the list wins.
            dict.insert_or_assign(std::string(key.text().get()), std::move(*value));
            key = pugi::xml_node();
        }
        // Still set after the loop when the dictionary ends on a key.
        if (key) return fail(key, "the <key> has no value");
        return Value(std::move(dict));
    }

    // Returns std::nullopt so that a caller can record the message and give up in one return
    // statement.
    std::nullopt_t fail(const pugi::xml_node& node, const std::string& what) {
        error = what + " at byte " + std::to_string(node.offset_debug());
        return std::nullopt;
    }
};

} // namespace

bool Value::asBool(bool fallback) const {
    if (const auto* b = std::get_if<bool>(&data_)) return *b;
    return fallback;
}

int64_t Value::asInteger(int64_t fallback) const {
    if (const auto* i = std::get_if<int64_t>(&data_)) return *i;
    // 2.9 becomes 2 and -2.9 becomes -2. The bounds lie just inside the range of int64_t, because
    // casting a double beyond it is undefined; such values give the fallback.
    if (const auto* r = std::get_if<double>(&data_))
        return *r > -9.2e18 && *r < 9.2e18 ? static_cast<int64_t>(*r) : fallback; // NaN fails both tests
    return fallback;
}

double Value::asReal(double fallback) const {
    if (const auto* r = std::get_if<double>(&data_)) return *r;
    if (const auto* i = std::get_if<int64_t>(&data_)) return static_cast<double>(*i);
    return fallback;
}

const std::string& Value::asString() const {
    // Static, because the caller gets a reference that must outlive this call.
    static const std::string empty;
    const auto* s = std::get_if<std::string>(&data_);
    return s ? *s : empty;
}

const Value::Array& Value::asArray() const {
    static const Array empty;
    const auto* a = std::get_if<Array>(&data_);
    return a ? *a : empty;
}

const Value::Dict& Value::asDict() const {
    static const Dict empty;
    const auto* d = std::get_if<Dict>(&data_);
    return d ? *d : empty;
}

// A value that is no dictionary acts as an empty one, so list["a"]["b"] gives an empty value even
// when "a" is missing. A found entry is a reference into this tree and lasts as long as the tree
// does.
const Value& Value::operator[](std::string_view key) const {
    const Dict& dict = asDict();
    auto it = dict.find(key);
    return it == dict.end() ? nothing() : it->second;
}

const Value& Value::operator[](size_t index) const {
    const Array& array = asArray();
    return index < array.size() ? array[index] : nothing();
}

bool Value::contains(std::string_view key) const { return asDict().find(key) != asDict().end(); }

// Anything that is neither array nor dictionary counts as an empty dictionary and gives 0, text
// included.
size_t Value::size() const { return isArray() ? asArray().size() : asDict().size(); }

std::optional<Value> parse(std::string_view xml, std::string* error) {
    auto refuse = [&](std::string why) -> std::optional<Value> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed)
        return refuse(std::string("malformed XML: ") + parsed.description() + " at byte " +
                      std::to_string(parsed.offset));
    pugi::xml_node root = doc.document_element();
    // The wrapper is optional: a document whose root is itself a value, such as <dict>, is read
    // directly.
    if (std::strcmp(root.name(), "plist") == 0) {
        root = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
        if (!root) return refuse("the <plist> holds no value");
    }
    Reader reader;
    auto value = reader.read(root, 0);
    if (!value) return refuse(reader.error);
    return value;
}

std::optional<Value> load(std::string_view assetName) {
    auto bytes = assets::read(assetName);
    if (!bytes) return std::nullopt;
    std::string error;
    auto value = parse(*bytes, &error);
    // Reported here because parse() knows the fault but not the asset's name.
    if (!value) events::reportMissing(assetName, "malformed property list: " + error);
    return value;
}

} // namespace pv::plist
