/*
 * Builds one GET address from the stored settings, the surface size and a screen name, sends it
 * and records the outcome. call_google_analytics takes an empty address from requestUrl as the
 * signal to send nothing; otherwise the answer comes back through onHttpRequestCompleted, which
 * sets the state that answered() and lastStatus() report.
 */
#include "menus/google_analytics.h"

#include "platform/base/log.h"
#include "platform/scene/director.h"
#include "platform/storage/settings.h"

#include <utility>
#include <vector>

namespace {
constexpr const char* kAppName = "Your App Name";
constexpr const char* kPackage = "com.quorvelapps.plumvaleTown";
} // namespace

pv::Ref<pv::Scene> GoogleAnalytics::scene() { return pv::Scene::with(std::make_shared<GoogleAnalytics>()); }

std::string GoogleAnalytics::percentEncoded(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned so that one above 127 cannot give a negative index into kHex.
    // Byte 0xC3 splits into 12 and 3 and goes out as %C3.
    for (unsigned char c : value) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string GoogleAnalytics::requestUrl(const std::string& screenName) {
    auto& store = pv::storage::settings();
    std::string host = store.getString(kHostKey);
    if (host.empty()) return {};
    std::string property = store.getString(kPropertyKey);
    if (property.empty()) property = kDefaultProperty;
    auto& director = pv::director();
    std::string size = std::to_string(director.surfaceWidth()) + "x" + std::to_string(director.surfaceHeight());

    const std::vector<std::pair<const char*, std::string>> query = {
        {"v", "1"},         {"ul", "en-us"},   {"t", "appview"},
        {"sr", size},       {"an", kAppName},  {"a", "448166238"},
        {"tid", property},  {"aid", kPackage}, {"cid", std::string(kAppName) + property},
        {"_u", ".sB"},      {"av", "1.0.3"},   {"_v", "ma1b3"},
        {"cd", screenName}, {"qt", "2500"},    {"z", "185"},
    };
    std::string url = "http://" + host + "/collect";
    // The first pair follows a question mark and every later one an ampersand. Only the values are
    // encoded, so the keys must be plain already.
    char separator = '?';
    for (const auto& [key, value] : query) {
        url += separator;
        url += key;
        url += '=';
        url += percentEncoded(value);
        separator = '&';
    }
    return url;
}

void GoogleAnalytics::call_google_analytics(const char* screenName) {
    std::string url = requestUrl(screenName ? screenName : "");
    if (url.empty()) {
        pv::logf("analytics: no endpoint set, nothing sent");
        return;
    }
    if (!http_) http_ = std::make_unique<pv::storage::HttpClient>();
    // The callback holds the layer weakly, so a late answer neither keeps it alive nor reaches one
    // that is gone. shared_from_this needs a layer already owned by a shared pointer, as scene()
    // makes it.
    pv::Weak<GoogleAnalytics> self(std::static_pointer_cast<GoogleAnalytics>(shared_from_this()));
    http_->get(url, [self](const pv::storage::HttpResponse& response) {
        if (auto layer = self.lock()) layer->onHttpRequestCompleted(response);
    });
}

void GoogleAnalytics::onHttpRequestCompleted(const pv::storage::HttpResponse& response) {
    // Set before the error check, so a failed request counts as answered too.
    answered_ = true;
    lastStatus_ = response.status;
    pv::logf("%s completed", kTag);
    pv::logf("response code: %ld", response.status);
    pv::logf("HTTP Status Code: %ld, tag = %s", response.status, kTag);
    if (response.status == 200) pv::logf("Success. Thank You");
    if (!response.error.empty()) {
        pv::logf("response failed");
        pv::logf("error buffer: %s", response.error.c_str());
        return;
    }
    pv::logf("%s", response.body.c_str());
}
