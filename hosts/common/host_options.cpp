/*
 * Turns text from the command line, the environment and the system into start values; a failure
 * comes back as an empty optional, a fallback folder or language 0.
 */
#include "hosts/common/host_options.h"

#include "platform/host/device.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace pv::hosts {
namespace {
std::optional<int> dimension(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so the end check is what rejects
    // "768px", and also the "20x30" left over from "10x20x30".
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 16384) return std::nullopt;
    return value;
}
} // namespace

std::optional<PixelSize> parsePixelSize(std::string_view text) {
    auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) return std::nullopt;
    auto width = dimension(text.substr(0, x));
    auto height = dimension(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return PixelSize{*width, *height};
}

std::string programFolder() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec).string();
    return self.parent_path().string();
}

std::string defaultAssetFolder() { return (std::filesystem::path(programFolder()) / "assets").string(); }

int languageOfLocale() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is set and not empty decides; later ones are not consulted, even
        // if its tag yields 0.
        if (value && *value) return host::languageNumberOfTag(value);
    }
    return 0;
}

} // namespace pv::hosts
