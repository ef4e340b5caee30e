#include "app/language.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {
std::optional<int> overrideNumber;
}

void setDeviceLanguageOverride(int number) { overrideNumber = number; }

int languageNumberForCode(const std::string& code) {
    static constexpr std::array<std::string_view, 13> kCodes = {"en", "zh", "fr", "it", "de", "es", "nl",
                                                                "ru", "ko", "ja", "hu", "pt", "ar"};
    std::string_view lang = std::string_view(code).substr(0, 2);
    for (size_t i = 0; i < kCodes.size(); ++i)
        if (kCodes[i] == lang) return static_cast<int>(i);
    return 0;
}

int deviceLanguageNumber() {
    if (overrideNumber) return *overrideNumber;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return languageNumberForCode(v);
    }
    return 0;
}

int startupLanguageNumber(bool hasStoredChoice, int storedChoice, int deviceNumber) {
    if (hasStoredChoice) return storedChoice;
    switch (deviceNumber) {
    case 0:
    case 27:
    case 28:
    case 29:
    case 31:
    case 33:
    case 36:
    case 43:
    case 48:
    case 53:
    case 54: return 13;
    default: return deviceNumber;
    }
}
