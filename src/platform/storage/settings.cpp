/*
 * Keeps typed settings in memory and stores them as one JSON file. The constructor reads the file;
 * one that cannot be understood is renamed out of the way and the store starts empty. Getters and
 * setters work on the map under a mutex, and a real change marks the store dirty, which is what
 * makes flush() write the file. settings() holds the shared store for the current writable folder
 * and opens another when that folder changes.
 */
#include "platform/storage/settings.h"

#include "platform/base/assets.h"
#include "platform/base/image.h"
#include "platform/base/log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

namespace pv::storage {
namespace {

using Json = nlohmann::json;

// The file is one JSON object whose values keep their type: true, 7, 0.9 or "text".
constexpr std::string_view kFormatKey = "$format";
// Written by flush() and compared on load, so the two agree on what the file means.
constexpr int kFormat = 1;

// The first of "name.damaged", "name.damaged-2", ... that is free.
std::string freeDamagedName(const std::string& file) {
    // Failures go into the error code instead of being thrown, and a failed check counts as "does
    // not exist", which ends the search.
    std::error_code ec;
    std::string candidate = file + ".damaged";
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) candidate = file + ".damaged-" + std::to_string(n);
    return candidate;
}

// Casting a double outside the range of int is undefined, so the ends are caught first: 3e9 gives
// 2147483647, 2.9 gives 2, and NaN, which compares false with everything, needs its own test.
int clampToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace

Settings::Settings(std::string file) : file_(std::move(file)) { load(); }

// Takes no lock, as the constructor calls it before another thread can reach the object.
void Settings::load() {
    auto bytes = readFile(file_);
    if (!bytes) return; // the first launch
    std::string reason;
    // With exceptions turned off, malformed text comes back as a discarded value, tested next.
    Json json = Json::parse(*bytes, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        reason = "not a settings file";
    } else if (json.value(std::string(kFormatKey), 0) != kFormat) {
        // A file without the format key lands here as well, since it reads as 0.
        reason = "unknown format";
    } else {
        for (const auto& [key, value] : json.items()) {
            if (key == kFormatKey) continue;
            if (value.is_boolean())
                values_[key] = value.get<bool>();
            else if (value.is_number_integer())
                values_[key] = clampToInt(value.get<double>());
            else if (value.is_number_float())
                values_[key] = value.get<float>();
            else if (value.is_string())
                values_[key] = value.get<std::string>();
            else {
                // One such value (null, an array or an object) condemns the whole file.
                reason = "the value of \"" + key + "\" has no settings type";
                break;
            }
        }
    }
    if (reason.empty()) return;
    // Entries read before the bad one are dropped too, so the store is not left half filled.
    values_.clear();
    std::string aside = freeDamagedName(file_);
    std::error_code ec;
    // Moving the file keeps its content from being overwritten by the next flush().
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        logf("settings: %s is damaged (%s) and cannot be moved aside: %s", file_.c_str(), reason.c_str(),
             ec.message().c_str());
        return;
    }
    setAside_ = aside;
    logf("settings: %s is damaged (%s); kept as %s, starting anew", file_.c_str(), reason.c_str(), aside.c_str());
}

// The caller must hold the mutex for as long as it uses the pointer, which leads straight into the
// map.
const Settings::Stored* Settings::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Reading a value as another type converts between the numbers and bools; text reads as nothing else.
bool Settings::getBool(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Stored* v = find(key);
    if (!v) return false;
    if (const auto* b = std::get_if<bool>(v)) return *b;
    if (const auto* i = std::get_if<int>(v)) return *i != 0;
    // Any nonzero value is true, so 0.5 reads as true here although getInt() cuts it to 0.
    if (const auto* f = std::get_if<float>(v)) return *f != 0.0f;
    return false;
}

int Settings::getInt(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Stored* v = find(key);
    if (!v) return 0;
    if (const auto* i = std::get_if<int>(v)) return *i;
    if (const auto* b = std::get_if<bool>(v)) return *b ? 1 : 0;
    if (const auto* f = std::get_if<float>(v)) return clampToInt(*f);
    return 0;
}

float Settings::getFloat(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Stored* v = find(key);
    if (!v) return 0.0f;
    if (const auto* f = std::get_if<float>(v)) return *f;
    if (const auto* i = std::get_if<int>(v)) return static_cast<float>(*i);
    if (const auto* b = std::get_if<bool>(v)) return *b ? 1.0f : 0.0f;
    return 0.0f;
}

std::string Settings::getString(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Stored* v = find(key);
    if (const auto* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
    return {};
}

// The comparison covers the type as well as the value: storing the int 1 over true counts as a
// change. Storing what is already there returns early and leaves the dirty flag alone, which
// spares a write.
void Settings::set(std::string_view key, Stored value) {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else if (it->second != value)
        it->second = std::move(value);
    else
        return;
    dirty_ = true;
}

void Settings::setBool(std::string_view key, bool value) { set(key, value); }
void Settings::setInt(std::string_view key, int value) { set(key, value); }
void Settings::setFloat(std::string_view key, float value) { set(key, value); }
void Settings::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

bool Settings::flush() {
    // Held through the write as well, so no change can slip in between building the text and
    // clearing the flag.
    std::lock_guard lock(mutex_);
    if (!dirty_) return true;
    Json json = Json::object();
    json[std::string(kFormatKey)] = kFormat;
    // The whole map is written, not just what changed. A float of 7 comes out as 7.0, so it loads
    // as a float again and not as an int.
    for (const auto& [key, value] : values_) {
        if (const auto* f = std::get_if<float>(&value); f && !std::isfinite(*f))
            json[key] = 0.0f; // JSON has no infinity: keep the file loadable
        else
            std::visit([&json, &name = key](const auto& v) { json[name] = v; }, value);
    }
    // Text the game stores is UTF-8 already; anything else is replaced rather than refused.
    std::string bytes = json.dump(1, ' ', false, Json::error_handler_t::replace);
    if (!writeFileAtomically(file_, bytes)) {
        logf("settings: cannot write %s", file_.c_str());
        return false;
    }
    // Cleared after the write has succeeded; after a failure the next flush() tries again.
    dirty_ = false;
    return true;
}

namespace {
std::unique_ptr<Settings> shared;
std::string sharedFolder; // the writable folder the open store lives in
} // namespace

// The reference is good until closeSettings() or until a call here finds another writable folder,
// as both destroy the store.
Settings& settings() {
    // A game started again in the same process with another writable folder gets that
    // folder's store, not the last one's values.
    if (shared && sharedFolder != assets::writableFolder()) {
        // Pending changes go to the old folder's file before its store is dropped.
        shared->flush();
        shared.reset();
    }
    if (!shared) {
        sharedFolder = assets::writableFolder();
        shared = std::make_unique<Settings>(sharedFolder + "settings.json");
    }
    return *shared;
}

// The next settings() call opens the store again from its file.
void closeSettings() { shared.reset(); }

} // namespace pv::storage
