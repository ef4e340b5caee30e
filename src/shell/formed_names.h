#pragma once
// Asset names that the game forms at run time from a pattern and numbers: "Stall1_Fresh_Food%d.png"
// with an item number 1 to 96. Each place that forms such a name keeps its pattern as a
// NameFormat constant beside the code that fills it in, with the numbers it can take, so that
// every name the game can ask for can be formed ahead of play and looked for among the assets.
//
//     inline constexpr NameFormat kRottenPicture{"Stall1_Bad_food%d.png", {1, 12}};
//     addPicture(*this, kRottenPicture(kind), ...);

#include <string>
#include <string_view>
#include <vector>

/// The numbers one "%d" of a pattern can take: first to last, both included.
struct NumberRange {
    int first = 0;
    int last = -1;
    constexpr bool empty() const { return last < first; }
};

/// A name pattern with one or two "%d", each filled in with a number in order.
struct NameFormat {
    const char* pattern = nullptr;
    NumberRange first;    ///< the numbers of the first "%d"
    NumberRange second{}; ///< those of the second; empty when the pattern has one

    /// The name for these numbers.
    std::string operator()(int a, int b = 0) const;
    /// Every name the pattern can form over its ranges.
    std::vector<std::string> every() const;
};

/// The pattern with its "%d" filled in, in order, with a and then b: ("ph7_cake%d_flavour0%d.png", 1, 3).
std::string fillNumbers(std::string_view pattern, int a, int b = 0);
