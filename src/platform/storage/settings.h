#pragma once
// The game's key-value settings: progress, the chosen language, switches. Values are typed
// (bool, int, float, string); a key never set reads false, 0 or empty. Changes stay in memory
// until flush(), which writes them all to one file at once, so keys set together land together:
// a crash leaves the old file or the new one, never a mix. A file found damaged at start is set
// aside beside it, never overwritten, and the game starts as new.

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace pv::storage {

class Settings {
public:
    /// Loads the store kept in that file, if there is one.
    explicit Settings(std::string file);

    bool getBool(std::string_view key) const;
    int getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;

    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    /// Writes every value to the file if anything changed since the last flush. False when
    /// the file could not be written (the values stay, and the next flush tries again).
    bool flush();

    const std::string& file() const { return file_; }
    /// Where a damaged file was moved at load, or empty.
    const std::string& setAside() const { return setAside_; }

private:
    using Stored = std::variant<bool, int, float, std::string>;
    void set(std::string_view key, Stored value);
    const Stored* find(std::string_view key) const;
    void load();

    const std::string file_;
    std::string setAside_;
    mutable std::mutex mutex_;
    std::map<std::string, Stored, std::less<>> values_;
    bool dirty_ = false;
};

/// The game's store, "settings.json" in the writable folder, opened on first use (and again
/// when the writable folder has changed since, after flushing the old one).
Settings& settings();
/// Forgets the open store, so that the next use opens the file again (a new writable folder).
void closeSettings();

} // namespace pv::storage
