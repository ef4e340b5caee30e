#pragma once
// Property lists: the XML files that hold the texts by language and the particle definitions.
// A list becomes a small tree of values. Reading a value as the wrong kind, or a key or index
// that is not there, answers an empty value instead of failing, so callers read what they
// expect and check only what matters to them.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pv::plist {

class Value {
public:
    using Array = std::vector<Value>;
    using Dict = std::map<std::string, Value, std::less<>>;

    Value() = default;
    explicit Value(bool v) : data_(v) {}
    explicit Value(int64_t v) : data_(v) {}
    explicit Value(double v) : data_(v) {}
    explicit Value(std::string v) : data_(std::move(v)) {}
    explicit Value(Array v) : data_(std::move(v)) {}
    explicit Value(Dict v) : data_(std::move(v)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(data_); }
    bool isBool() const { return std::holds_alternative<bool>(data_); }
    bool isInteger() const { return std::holds_alternative<int64_t>(data_); }
    bool isReal() const { return std::holds_alternative<double>(data_); }
    bool isNumber() const { return isInteger() || isReal(); }
    bool isString() const { return std::holds_alternative<std::string>(data_); }
    bool isArray() const { return std::holds_alternative<Array>(data_); }
    bool isDict() const { return std::holds_alternative<Dict>(data_); }

    bool asBool(bool fallback = false) const;
    /// Integers as they are, reals cut towards zero.
    int64_t asInteger(int64_t fallback = 0) const;
    /// Reals as they are, integers converted.
    double asReal(double fallback = 0.0) const;
    /// Strings (dates and data are kept as their text); empty for anything else.
    const std::string& asString() const;
    const Array& asArray() const;
    const Dict& asDict() const;

    /// A dictionary's entry, or an empty value.
    const Value& operator[](std::string_view key) const;
    /// An array's element, or an empty value.
    const Value& operator[](size_t index) const;
    bool contains(std::string_view key) const;
    /// Elements of an array or entries of a dictionary.
    size_t size() const;

    bool operator==(const Value&) const = default;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Array, Dict> data_;
};

/// Reads a property list from its XML text. On malformed input answers nothing and says why.
std::optional<Value> parse(std::string_view xml, std::string* error = nullptr);

/// Reads an asset. A missing or malformed one is reported once by name and answers nothing.
std::optional<Value> load(std::string_view assetName);

} // namespace pv::plist
