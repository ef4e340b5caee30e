#pragma once
// Language numbers. The platform reports the device language as one of thirteen numbers; the
// text lists hold 55 languages, and the title shows language 13 (English) at start-up.

#include <string>

/// The device language as the platform numbers it: 0 English and any language not listed,
/// 1 Chinese, 2 French, 3 Italian, 4 German, 5 Spanish, 6 Dutch, 7 Russian, 8 Korean,
/// 9 Japanese, 10 Hungarian, 11 Portuguese, 12 Arabic.
int deviceLanguageNumber();
/// Maps an ISO 639-1 code ("fr", "pt_BR.UTF-8") to that number.
int languageNumberForCode(const std::string& code);

/// The language that start-up tells the host: the stored choice, or the device language with
/// the numbers that have no texts of their own mapped to 13.
int startupLanguageNumber(bool hasStoredChoice, int storedChoice, int deviceNumber);

/// Lets tests and hosts fix the device language (otherwise read from LANG / LC_ALL).
void setDeviceLanguageOverride(int number);
