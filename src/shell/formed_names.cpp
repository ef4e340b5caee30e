/*
 * Turns number patterns into names, one at a time or for whole ranges, through one left-to-right
 * substitution.
 */
#include "shell/formed_names.h"

std::string fillNumbers(std::string_view pattern, int a, int b) {
    std::string out;
    int used = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // compare clips at the pattern's end, so a lone last % is copied as it is. After two
        // numbers, a further "%d" stays as text.
        if (pattern.compare(i, 2, "%d") == 0 && used < 2) {
            out += std::to_string(used++ == 0 ? a : b);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string NameFormat::operator()(int a, int b) const { return fillNumbers(pattern, a, b); }

std::vector<std::string> NameFormat::every() const {
    std::vector<std::string> names;
    for (int a = first.first; a <= first.last; ++a) {
        if (second.empty()) {
            names.push_back((*this)(a));
            continue;
        }
        for (int b = second.first; b <= second.last; ++b) names.push_back((*this)(a, b));
    }
    return names;
}
