#pragma once
// Reading the words and numbers that sound sources are written in.

#include "job.h"

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace pv::bake::sound {

/// Splits on runs of spaces and tabs.
inline std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while ((pos = text.find_first_not_of(" \t", pos)) != std::string_view::npos) {
        size_t end = std::min(text.find_first_of(" \t", pos), text.size());
        out.emplace_back(text.substr(pos, end - pos));
        pos = end;
    }
    return out;
}

/// A decimal number (seconds, decibels, a rate); throws Error naming `what` if it is not one.
inline double number(std::string_view text, std::string_view what) {
    double value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (!text.empty() && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        throw Error(std::string(what) + " \"" + std::string(text) + "\" is not a number");
    return value;
}

} // namespace pv::bake::sound
