#pragma once
// Language numbers. The host reports the device language as one of thirteen numbers
// (pv::host::deviceLanguage); the text lists hold 55 languages, and start-up maps the numbers
// that have no texts of their own to 13, English.

/// The device language as the host numbers it.
int deviceLanguageNumber();

/// The language that start-up tells the host: the stored choice, or the device language with
/// the numbers that have no texts of their own mapped to 13.
int startupLanguageNumber(bool hasStoredChoice, int storedChoice, int deviceNumber);
