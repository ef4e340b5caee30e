#pragma once
// What the host tells the game about the device: for now its language, as the game numbers
// languages (0 English and every language without a number of its own, 1 Chinese, 2 French,
// 3 Italian, 4 German, 5 Spanish, 6 Dutch, 7 Russian, 8 Korean, 9 Japanese, 10 Hungarian,
// 11 Portuguese, 12 Arabic).

#include <string_view>

namespace pv::host {

/// The device language number; 0 until a host sets it.
int deviceLanguage();
void setDeviceLanguage(int number);

/// The number of a language tag such as "fr", "fr-CA", "pt_BR.UTF-8" or "zh-Hans"; 0 for an
/// empty tag, "C", "POSIX" and every language the game has no number for.
int languageNumberOfTag(std::string_view tag);

} // namespace pv::host
