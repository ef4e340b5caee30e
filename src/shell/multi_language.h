#pragma once
// Texts by language from "MultiLanguage.plist": for each key an array of 55 strings, one per
// language number.

#include <string>

/// The text for a key in the current language. Like the device it follows, it first sets
/// LanguageID again: the player's stored choice, or else the device language. A key that is
/// missing gives an empty text; a language the array does not hold gives the English text.
std::string JovMultiLanguageString(const std::string& key);

/// The language number whose texts are English, used where a language has no text.
inline constexpr int kEnglishLanguage = 13;
