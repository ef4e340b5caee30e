/*
 * Runs GET requests through libcurl on one worker thread. get() queues a request under the mutex
 * and wakes the worker, which takes the oldest, fetches it with the mutex released and hands
 * callback and answer to the poster. The quitting flag, guarded by the same mutex, ends both the
 * worker's wait and a transfer under way, so destruction need not sit out the full time limit.
 */
#include "platform/storage/http.h"

#include <curl/curl.h>

#include <memory>

namespace pv::storage {
namespace {

struct Transfer {
    std::string body;
    const bool* quitting = nullptr;
    std::mutex* mutex = nullptr;
};

// libcurl calls this for each piece as it arrives, so the body grows by appending. Returning a
// count other than the one offered would make it abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->body.append(data, size * count);
    return size * count;
}

// Lets the destructor cut a slow transfer short.
int progress(void* user, curl_off_t /*downTotal*/, curl_off_t /*downNow*/, curl_off_t /*upTotal*/,
             curl_off_t /*upNow*/) {
    auto* transfer = static_cast<Transfer*>(user);
    std::lock_guard lock(*transfer->mutex);
    // A nonzero answer makes libcurl abort the transfer.
    return *transfer->quitting ? 1 : 0;
}

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

} // namespace

HttpClient::HttpClient(Poster poster) : HttpClient(std::move(poster), Limits{}) {}

HttpClient::HttpClient(Poster poster, Limits limits) : poster_(std::move(poster)), limits_(limits) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // Started last, when the members the worker uses are already built.
    worker_ = std::thread([this] { work(); });
}

HttpClient::~HttpClient() {
    {
        // Setting the flag under the mutex keeps the wake-up from falling between the worker's
        // check and its sleep, where it would be lost.
        std::lock_guard lock(mutex_);
        quitting_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void HttpClient::get(std::string url, Callback done) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(url), std::move(done)});
    }
    wake_.notify_one();
}

void HttpClient::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quitting_ || !queue_.empty(); });
        if (quitting_) return;
        Request request = std::move(queue_.front());
        queue_.pop_front();
        // The mutex must be free during the transfer: progress() locks it on this same thread, and
        // get() needs it to queue more.
        lock.unlock();
        HttpResponse response = fetch(request.url);
        lock.lock();
        // The client may have begun to close during the fetch; the answer is then dropped
        // undelivered.
        if (quitting_) return;
        // The posted work holds only the callback and the answer, never the client.
        if (request.done) poster_([done = std::move(request.done), answer = std::move(response)] { done(answer); });
    }
}

HttpResponse HttpClient::fetch(const std::string& url) {
    HttpResponse response;
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) {
        response.error = "cannot start a request";
        return response;
    }
    Transfer transfer{{}, &quitting_, &mutex_};
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L); // signals and threads do not mix
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connect.count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.total.count()));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    // libcurl leaves progress calls off by default; without this line progress() would not run.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.status);
    // The buffer holds the more detailed text but can stay empty, in which case the general text
    // for the code is used.
    if (code != CURLE_OK) response.error = errorText[0] ? errorText : curl_easy_strerror(code);
    // Moved on failure too, so a transfer cut midway gives an error together with the part that
    // arrived.
    response.body = std::move(transfer.body);
    return response;
}

} // namespace pv::storage
