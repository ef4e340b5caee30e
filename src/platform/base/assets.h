#pragma once
// The asset folder. Names are exact file names, with case, spaces and the odd slash kept.
// A file that cannot be read is reported once as missing and the caller goes on without it.

#include <optional>
#include <string>
#include <string_view>

namespace pv::assets {

/// Sets the folder that asset names are relative to. False (with one clear log line) when
/// it is not a readable folder.
bool setRoot(const std::string& folder);
const std::string& root();

/// The full path of an asset, whether or not it exists.
std::string path(std::string_view name);
bool exists(std::string_view name);

/// The file's bytes, or nothing (reported as missing).
std::optional<std::string> read(std::string_view name);
/// The same, but silent: for callers that try several names.
std::optional<std::string> tryRead(std::string_view name);

/// The writable folder for settings and the photo.
void setWritableFolder(const std::string& folder);
const std::string& writableFolder();

} // namespace pv::assets
