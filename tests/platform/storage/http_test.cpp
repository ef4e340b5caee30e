/*
 * Runs the HTTP client against a small server on the loopback address, with real sockets and real
 * time limits. The client gets a poster that puts finished work into a queue, and the test thread
 * plays the frame thread by running that queue until enough callbacks have come. The tests cover
 * answers with good and bad status, a server that stays silent, addresses that cannot be fetched,
 * and a client destroyed while requests are under way. Server and queue are declared before the
 * client in each test, so that they outlive it.
 */
#include "platform/storage/http.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace pv::storage {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A server on 127.0.0.1 that answers /hello, answers /missing with 404 and keeps /slow waiting.
// It serves a fixed number of connections and stops by itself after a few seconds in any case.
class LoopbackServer {
public:
    explicit LoopbackServer(int connections) {
        // The port is left at zero, so the system picks a free one and getsockname reads it back.
        // Listening starts before the thread does, so a client may connect as soon as the
        // constructor returns. If binding or listening fails, port_ stays 0 and no thread runs.
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 8) != 0)
            return;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, connections] { serve(connections); });
    }
    ~LoopbackServer() {
        // The thread still uses the listening socket, so it must end before the socket is closed.
        // It is not joinable when the constructor gave up early.
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }
    std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

private:
    void serve(int connections) {
        const auto deadline = Clock::now() + 5s;
        // Connections are answered one after another on this thread, so a /slow request keeps
        // later ones waiting in the backlog. With a count of 0 the loop ends at once.
        for (int served = 0; served < connections && Clock::now() < deadline; ++served) {
            pollfd waiting{listener_, POLLIN, 0};
            // Waiting here with a limit keeps accept from blocking forever when fewer clients come
            // than were announced.
            if (::poll(&waiting, 1, 5000) <= 0) return;
            int peer = ::accept(listener_, nullptr, nullptr);
            if (peer < 0) return;
            answer(peer);
            ::close(peer);
        }
    }
    static void answer(int peer) {
        std::string request;
        char buffer[1024];
        // A request can arrive in pieces, so reading goes on until the blank line that ends the
        // headers. If the peer closes first, it gets no reply.
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(peer, buffer, sizeof(buffer), 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<size_t>(n));
        }
        std::string reply;
        // The space after the path makes the match exact: /hello2 would get the 404.
        if (request.rfind("GET /hello ", 0) == 0) {
            reply = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello";
        } else if (request.rfind("GET /slow ", 0) == 0) {
            // Closing the connection also makes the socket readable, so this wakes as soon as the
            // client hangs up.
            pollfd gone{peer, POLLIN, 0};
            ::poll(&gone, 1, 2000); // until the client gives up
            return;
        } else {
            reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        }
        ::send(peer, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// Stands in for the frame thread: posted work waits here until the test runs it.
struct FrameQueue {
    std::mutex mutex;
    std::vector<std::function<void()>> posted;

    HttpClient::Poster poster() {
        // The work may be posted from another thread, hence the lock. The returned function keeps
        // a pointer to this queue, which must therefore outlive the client.
        return [this](std::function<void()> work) {
            std::lock_guard lock(mutex);
            posted.push_back(std::move(work));
        };
    }
    // Runs what arrives until `count` callbacks have run or time is up.
    void runUntil(const int& ran, int count) {
        const auto deadline = Clock::now() + 5s;
        while (ran < count && Clock::now() < deadline) {
            std::vector<std::function<void()>> now;
            {
                std::lock_guard lock(mutex);
                // The batch is taken out under the lock but run without it, so a callback that
                // leads to another post does not deadlock. `ran` is raised by the callbacks
                // themselves, and a batch is run whole even if it passes `count`.
                now.swap(posted);
            }
            for (auto& work : now) work();
            std::this_thread::sleep_for(5ms);
        }
    }
};

TEST(Http, AnswersArriveOnTheFrameThreadAndSlowServersTimeOut) {
    LoopbackServer server(3);
    ASSERT_NE(server.port(), 0);
    FrameQueue frame;
    HttpClient client(frame.poster(), {1000ms, 400ms});
    const auto frameThread = std::this_thread::get_id();
    std::vector<HttpResponse> answers(3);
    int ran = 0;
    auto keep = [&](size_t slot) {
        // `slot` is copied because it is a parameter of keep and gone by the time the answer
        // comes. Slots are fixed in advance because answers may come in any order.
        return [&, slot](const HttpResponse& r) {
            EXPECT_EQ(std::this_thread::get_id(), frameThread);
            answers[slot] = r;
            ++ran;
        };
    };
    const auto start = Clock::now();
    client.get(server.url("/hello"), keep(0));
    client.get(server.url("/missing"), keep(1));
    client.get(server.url("/slow"), keep(2));
    frame.runUntil(ran, 3);
    ASSERT_EQ(ran, 3);
    // The server would hold /slow for 2000 ms, so staying below 1500 ms shows that the client gave
    // up by itself.
    EXPECT_LT(Clock::now() - start, 1500ms) << "the slow request outlived its limit";

    EXPECT_TRUE(answers[0].succeeded());
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_EQ(answers[0].body, "hello");
    EXPECT_FALSE(answers[1].succeeded());
    EXPECT_EQ(answers[1].status, 404);
    // A 404 is a complete answer: it does not count as success, but there is no error text. The
    // timeout below does carry one.
    EXPECT_TRUE(answers[1].error.empty());
    EXPECT_FALSE(answers[2].succeeded());
    EXPECT_FALSE(answers[2].error.empty());
}

TEST(Http, FailuresAreAnsweredNotThrown) {
    int closedPort = 0;
    {
        LoopbackServer gone(0); // bound, then closed: nobody listens there
        closedPort = gone.port();
    }
    FrameQueue frame;
    HttpClient client(frame.poster(), {500ms, 500ms});
    std::vector<HttpResponse> answers;
    int ran = 0;
    // A refused connection, a scheme other than HTTP and text that is no address must each still
    // lead to a callback. The answers are checked alike, so their order does not matter.
    for (std::string url : {"http://127.0.0.1:" + std::to_string(closedPort) + "/", std::string("file:///etc/passwd"),
                            std::string("not a url")})
        client.get(url, [&](const HttpResponse& r) {
            answers.push_back(r);
            ++ran;
        });
    frame.runUntil(ran, 3);
    ASSERT_EQ(ran, 3);
    for (const HttpResponse& r : answers) {
        EXPECT_FALSE(r.succeeded());
        EXPECT_FALSE(r.error.empty());
        EXPECT_TRUE(r.body.empty()); // no file is read through the client
    }
}

TEST(Http, ClosingTheClientAbandonsWhatIsUnderWay) {
    LoopbackServer server(1);
    FrameQueue frame;
    std::atomic<bool> called = false;
    const auto start = Clock::now();
    {
        // The inner scope destroys the client after 100 ms, long before its own limit of 10 s or
        // the server's 2 s. The server takes one connection, so while /slow holds it, /hello gets
        // no reply either.
        HttpClient client(frame.poster(), {1000ms, 10000ms});
        client.get(server.url("/slow"), [&](const HttpResponse&) { called = true; });
        client.get(server.url("/hello"), [&](const HttpResponse&) { called = true; });
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_LT(Clock::now() - start, 1500ms);
    // Reading the queue without its lock relies on the client's destructor having stopped
    // everything that could post.
    EXPECT_TRUE(frame.posted.empty());
    // Nothing runs the queue in this test, so the flag could be set only by a client calling back
    // directly instead of posting.
    EXPECT_FALSE(called);
}

} // namespace
} // namespace pv::storage
