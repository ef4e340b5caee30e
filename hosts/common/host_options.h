#pragma once
// What the desktop host and the headless driver share at start: parsing a surface size, the
// folder beside the program where the built assets are, and the language the user's locale asks for.

#include <optional>
#include <string>
#include <string_view>

namespace pv::hosts {

struct PixelSize {
    int width = 1024;
    int height = 768;
};

/// "WxH" with both numbers from 1 to 16384; nothing for anything else.
std::optional<PixelSize> parsePixelSize(std::string_view text);

/// The folder that holds the running program.
std::string programFolder();

/// The asset folder beside the program: build/assets for build/plumvale.
std::string defaultAssetFolder();

/// The game's number for the language of the user's locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
int languageOfLocale();

} // namespace pv::hosts
