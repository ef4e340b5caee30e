#pragma once
// A small HTTP client for GET requests. Requests run one after another on a worker thread of
// the client's own, so the frame never waits on the network; each answer is handed back to the
// frame thread through a poster (the engine's post by default) and its callback runs there.
// Every request ends within its time limits, answered or not.

#include "platform/host/engine.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace pv::storage {

struct HttpResponse {
    long status = 0;   // the HTTP status, 0 when none arrived
    std::string body;  // what the server sent
    std::string error; // why the request failed, empty when an answer arrived
    bool succeeded() const { return error.empty() && status >= 200 && status < 300; }
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    /// Runs work on the frame thread.
    using Poster = std::function<void(std::function<void()>)>;

    struct Limits {
        std::chrono::milliseconds connect{5000};
        std::chrono::milliseconds total{15000};
    };

    /// Delivers through the engine's post. Inline, so that only users of it need the engine.
    HttpClient() : HttpClient(Poster(&engine::post)) {}
    explicit HttpClient(Poster poster);
    HttpClient(Poster poster, Limits limits);
    /// Abandons what is still under way; callbacks not yet delivered are dropped.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Fetches an http or https URL; `done` runs on the frame thread with the answer or the failure.
    void get(std::string url, Callback done);

private:
    struct Request {
        std::string url;
        Callback done;
    };
    void work();
    HttpResponse fetch(const std::string& url);

    Poster poster_;
    Limits limits_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> queue_;
    bool quitting_ = false;
    std::thread worker_;
};

} // namespace pv::storage
