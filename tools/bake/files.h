#pragma once
// Small file, hash and process helpers that the bake's parts share.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv::bake {

/// The whole file, or nothing when it cannot be read.
std::optional<std::string> readText(const std::filesystem::path& file);
/// Writes a file whole through a temporary beside it, renamed over the target. False on failure.
bool writeWhole(const std::filesystem::path& file, std::string_view bytes);

/// A 64-bit content hash as hex; "missing" for a file that cannot be read.
std::string hashFile(const std::filesystem::path& file);
std::string hashText(std::string_view text);

/// How a file is named in messages: below the art folder as "art/...", elsewhere in full.
std::string describe(const std::filesystem::path& art, const std::filesystem::path& file);

/// Runs a program found on PATH with its output going to files in `scratch`; returns its
/// standard output. Throws Error with the end of its error output when it fails.
std::string runProgram(const std::vector<std::string>& argv, const std::filesystem::path& scratch);

} // namespace pv::bake
