/*
 * Picks the start-up language number.
 */
#include "app/language.h"

#include "platform/host/device.h"

int deviceLanguageNumber() { return pv::host::deviceLanguage(); }

int startupLanguageNumber(bool hasStoredChoice, int storedChoice, int deviceNumber) {
    // A stored choice is returned unchanged: a stored 27 stays 27, while a device number of 27
    // becomes 13.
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
