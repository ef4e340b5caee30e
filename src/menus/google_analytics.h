#pragma once
// One analytics hit: the screen that was shown, sent as a GET request to a collection
// endpoint. The endpoint's host and the property identifier are settings; with no host set,
// nothing is sent. Nothing depends on the answer, which is only logged.

#include "platform/scene/layer.h"
#include "platform/scene/scene.h"
#include "platform/storage/http.h"

#include <memory>
#include <string>

class GoogleAnalytics : public pv::Layer {
public:
    /// Settings keys: the endpoint's host (with a port if need be) and the property identifier.
    static constexpr const char* kHostKey = "AnalyticsHost";
    static constexpr const char* kPropertyKey = "AnalyticsPropertyId";
    static constexpr const char* kDefaultProperty = "UA-30928157-3";
    static constexpr const char* kTag = "POST test1";

    GoogleAnalytics() { setTouchEnabled(true); }
    static pv::Ref<pv::Scene> scene();

    /// The request for a screen name, every value percent-encoded; empty with no host set.
    static std::string requestUrl(const std::string& screenName);
    /// Sends the hit for the screen; the answer arrives on the frame thread.
    void call_google_analytics(const char* screenName);
    void onHttpRequestCompleted(const pv::storage::HttpResponse& response);

    /// The status of the last answer (0 before one, or when none arrived).
    long lastStatus() const { return lastStatus_; }
    bool answered() const { return answered_; }

    /// Letters, digits and "-._~" stand; every other byte becomes %XX.
    static std::string percentEncoded(const std::string& value);

private:
    std::unique_ptr<pv::storage::HttpClient> http_;
    long lastStatus_ = 0;
    bool answered_ = false;
};
