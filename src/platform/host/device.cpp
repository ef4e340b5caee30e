/*
 * Keeps the device's language number and derives such a number from a language tag. The two are
 * separate: working out a number does not store it.
 */
#include "platform/host/device.h"

#include <array>
#include <atomic>
#include <cctype>
#include <string>
#include <utility>

namespace pv::host {
namespace {
// Atomic, so it may be set on one thread and read on another.
std::atomic<int> language{0};

constexpr std::array<std::pair<std::string_view, int>, 12> kNumbers{{
    {"zh", 1},
    {"fr", 2},
    {"it", 3},
    {"de", 4},
    {"es", 5},
    {"nl", 6},
    {"ru", 7},
    {"ko", 8},
    {"ja", 9},
    {"hu", 10},
    {"pt", 11},
    {"ar", 12},
}};
} // namespace

int deviceLanguage() { return language.load(); }
void setDeviceLanguage(int number) { language.store(number); }

int languageNumberOfTag(std::string_view tag) {
    // The primary subtag: letters up to the first '-', '_', '.' or '@'.
    std::string primary;
    // "pt_BR.UTF-8" stops at the underscore and leaves "pt", number 11; "C" becomes "c", which
    // matches no entry.
    for (char c : tag) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        primary += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (auto [code, number] : kNumbers)
        if (primary == code) return number;
    return 0;
}

} // namespace pv::host
