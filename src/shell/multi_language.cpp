/*
 * Looks a text up by key and language number, reading the settings and the plist again on each
 * call.
 */
#include "shell/multi_language.h"

#include "app/globals.h"
#include "app/language.h"
#include "platform/storage/plist.h"
#include "platform/storage/settings.h"

std::string JovMultiLanguageString(const std::string& key) {
    auto& store = pv::storage::settings();
    LanguageID = deviceLanguageNumber();
    if (store.getBool("IsLocalAppLanguage")) LanguageID = store.getInt("MyMultiLanguageID");

    auto texts = pv::plist::load("MultiLanguage.plist");
    if (!texts) return {};
    const auto& entries = (*texts)[key];
    if (!entries.isArray()) return {};
    // A negative number would become a huge index in the cast, so it goes straight to the English
    // text.
    if (LanguageID >= 0) {
        const auto& text = entries[static_cast<size_t>(LanguageID)];
        if (text.isString()) return text.asString();
    }
    return entries[static_cast<size_t>(kEnglishLanguage)].asString();
}
