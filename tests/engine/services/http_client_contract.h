// What every HTTP backend must do under HttpClient, as test suites that each backend's test program
// instantiates with its Backend (INSTANTIATE_HTTP_CONTRACT): success, error statuses, refused and timed-out
// connections, stalled and trickling answers, body limits, other schemes and shutdown, against servers on
// 127.0.0.1 that the tests start. Every request must complete exactly once, on the main thread (inside
// Director::step).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/core/director.h"
#include "engine/services/http_client.h"
#include "tests/engine/services/local_http_server.h"
#include "tests/wait_until.h"

namespace http_contract {

using testing_http::LocalHttpServer;
using testing_http::Reply;

struct Outcome {
    int completions = 0;
    bool onMainThread = true;
    engine::HttpResponse response;
};

// Steps the director until the outcome has a completion or the time runs out, then a few frames more so a
// second completion would show.
inline void stepUntilDone(const Outcome& outcome,
                          std::chrono::milliseconds limit = testsupport::kGenerousWait) {
    testsupport::waitUntil([&outcome] { return outcome.completions > 0; }, limit,
                           [] { engine::Director::getInstance()->step(0); }, std::chrono::milliseconds(2));
    for (int i = 0; i < 20; ++i) {
        engine::Director::getInstance()->step(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

inline engine::HttpClient::Completion record(Outcome& outcome) {
    std::thread::id main = std::this_thread::get_id();
    return [&outcome, main](const engine::HttpResponse& r) {
        ++outcome.completions;
        outcome.onMainThread = outcome.onMainThread && std::this_thread::get_id() == main;
        outcome.response = r;
    };
}

// A listener whose accept queue is full, so a new connection is never made and only the timeout ends it.
class FullBacklogListener {
  public:
    FullBacklogListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        filler_ = ::socket(AF_INET, SOCK_STREAM, 0);
        ::connect(filler_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    }
    ~FullBacklogListener() {
        ::close(filler_);
        ::close(fd_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x"; }

  private:
    int fd_ = -1, filler_ = -1, port_ = 0;
};

// The backend under test: a name for the test names and a maker of a fresh backend.
struct Backend {
    const char* name;
    std::unique_ptr<engine::HttpBackend> (*make)();
};
inline void PrintTo(const Backend& b, std::ostream* os) {
    *os << b.name;
}

struct FailureCase {
    const char* name;
    Reply reply;
    bool deadPort;
    long timeoutMs;
    long lowSpeedBytes;
    long status;  // what the response reports: the answer's status, 0 when none came
};
inline void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

inline const FailureCase kFailureCases[] = {
    {"NotFound", Reply{404, "missing"}, false, 0, 0, 404},
    {"ServerError", Reply{500, "oops"}, false, 0, 0, 500},
    {"Redirect", Reply{302, ""}, false, 0, 0, 302},
    {"Refused", Reply{}, true, 0, 0, 0},
    {"StalledAnswer", Reply{200, "", true, true}, false, 300, 0, 0},
    {"OversizedWithLength", Reply{200, std::string(1001, 'x')}, false, 0, 0, 200},
    {"OversizedUntilClose", Reply{200, std::string(5000, 'x'), false}, false, 0, 0, 200},
    {"OneByteOverUntilClose", Reply{200, std::string(1001, 'x'), false}, false, 0, 0, 200},
    // 20 bytes a second against a floor of 256 for one second, with no overall limit.
    {"TrickleBelowTheLowSpeedLimit", Reply{200, "", true, false, 50}, false, 0, 256, 200},
};

class HttpClientContract : public ::testing::TestWithParam<Backend> {
  protected:
    std::unique_ptr<engine::HttpBackend> backend() const { return GetParam().make(); }
};

class HttpClientFailure : public ::testing::TestWithParam<std::tuple<Backend, FailureCase>> {};

TEST_P(HttpClientContract, SuccessDeliversTheBodyBytesAndTagOnTheMainThread) {
    const std::string body("{\"version\":\"1.0.2\"}\0tail", 24);
    LocalHttpServer server(Reply{200, body});
    engine::HttpClient client(backend());
    Outcome outcome;
    client.send({server.url("/server_android.txt"), "server_android.txt"}, record(outcome));
    stepUntilDone(outcome);

    ASSERT_EQ(outcome.completions, 1);
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_TRUE(outcome.response.succeeded) << outcome.response.error;
    EXPECT_EQ(outcome.response.status, 200);
    EXPECT_EQ(outcome.response.tag, "server_android.txt");
    EXPECT_EQ(outcome.response.body, body);
    EXPECT_EQ(server.paths(), std::vector<std::string>{"/server_android.txt"});
}

TEST_P(HttpClientContract, BodyLimitIsInclusive) {
    for (bool sendLength : {true, false}) {
        SCOPED_TRACE(sendLength ? "with a length" : "until the connection closes");
        LocalHttpServer server(Reply{200, std::string(1000, 'a'), sendLength});
        engine::HttpClient client(backend());
        Outcome outcome;
        engine::HttpRequest request{server.url("/f"), "f"};
        request.maxBodyBytes = 1000;
        client.send(request, record(outcome));
        stepUntilDone(outcome);
        ASSERT_EQ(outcome.completions, 1);
        EXPECT_TRUE(outcome.response.succeeded) << outcome.response.error;
        EXPECT_EQ(outcome.response.body.size(), 1000u);
    }
}

// The speed floor counts from the answer's first byte: a server that thinks for a while and then answers at
// once is not given up for the silence before it began (only an overall limit bounds that).
TEST_P(HttpClientContract, TheWaitForTheFirstByteIsNotCountedAsSlow) {
    Reply reply{200, "{\"version\":\"1.0.2\"}"};
    reply.silentMs = 2500;
    LocalHttpServer server(reply);
    engine::HttpClient client(backend());
    Outcome outcome;
    engine::HttpRequest request{server.url("/f"), "f"};
    request.lowSpeedBytes = 256;
    request.lowSpeedSeconds = 1;
    client.send(request, record(outcome));
    stepUntilDone(outcome);
    ASSERT_EQ(outcome.completions, 1);
    EXPECT_TRUE(outcome.response.succeeded) << outcome.response.error;
    EXPECT_EQ(outcome.response.body, reply.body);
}

TEST_P(HttpClientFailure, CompletesOnceWithFailureAndNoBody) {
    const auto& [b, c] = GetParam();
    LocalHttpServer server(c.reply);
    engine::HttpClient client(b.make());
    Outcome outcome;
    std::string url = c.deadPort ? "http://127.0.0.1:" + std::to_string(LocalHttpServer::deadPort()) + "/f"
                                 : server.url("/f");
    engine::HttpRequest request{url, "f"};
    request.maxBodyBytes = 1000;
    request.timeoutMs = c.timeoutMs;
    request.lowSpeedBytes = c.lowSpeedBytes;
    request.lowSpeedSeconds = 1;
    client.send(request, record(outcome));
    stepUntilDone(outcome);

    ASSERT_EQ(outcome.completions, 1);
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_FALSE(outcome.response.succeeded);
    EXPECT_TRUE(outcome.response.body.empty());
    EXPECT_FALSE(outcome.response.error.empty());
    EXPECT_EQ(outcome.response.status, c.status);
    EXPECT_EQ(outcome.response.tag, "f");
}

TEST_P(HttpClientContract, ConnectTimeoutEndsAConnectionThatIsNeverMade) {
    FullBacklogListener listener;
    engine::HttpClient client(backend());
    Outcome outcome;
    engine::HttpRequest request{listener.url(), "slow"};
    request.connectTimeoutMs = 300;
    auto start = std::chrono::steady_clock::now();
    client.send(request, record(outcome));
    stepUntilDone(outcome);
    auto took = std::chrono::steady_clock::now() - start;

    ASSERT_EQ(outcome.completions, 1);
    EXPECT_FALSE(outcome.response.succeeded);
    EXPECT_EQ(outcome.response.status, 0);
    EXPECT_LT(took, std::chrono::seconds(5));
}

TEST_P(HttpClientContract, FetchesNothingButHttp) {
    engine::HttpClient client(backend());
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "not an address"}) {
        SCOPED_TRACE(url);
        Outcome outcome;
        client.send({url, "local"}, record(outcome));
        stepUntilDone(outcome);
        ASSERT_EQ(outcome.completions, 1);
        EXPECT_FALSE(outcome.response.succeeded);
        EXPECT_TRUE(outcome.response.body.empty());
    }
}

TEST_P(HttpClientContract, RequestsCompleteInOrderAndStoppingFailsTheRest) {
    LocalHttpServer server(Reply{200, "ok"});
    Outcome first, stalled, queued;
    {
        engine::HttpClient client(backend());
        client.send({server.url("/1"), "1"}, record(first));
        stepUntilDone(first);
        server.setReply(Reply{200, "", true, true});
        client.send({server.url("/2"), "2"}, record(stalled));
        client.send({server.url("/3"), "3"}, record(queued));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }  // the client stops with one request running and one waiting
    stepUntilDone(queued);
    EXPECT_EQ(first.completions, 1);
    EXPECT_TRUE(first.response.succeeded);
    EXPECT_EQ(stalled.completions, 1);
    EXPECT_FALSE(stalled.response.succeeded);
    EXPECT_EQ(queued.completions, 1);
    EXPECT_FALSE(queued.response.succeeded);
    EXPECT_EQ(queued.response.tag, "3");
}

}  // namespace http_contract

// Runs every contract test on the backend (an http_contract::Backend), naming the tests after it.
#define INSTANTIATE_HTTP_CONTRACT(prefix, backend)                                                         \
    INSTANTIATE_TEST_SUITE_P(prefix, HttpClientContract, ::testing::Values(backend),                       \
                             [](const auto& p) { return std::string(p.param.name); });                     \
    INSTANTIATE_TEST_SUITE_P(                                                                              \
        prefix, HttpClientFailure,                                                                         \
        ::testing::Combine(::testing::Values(backend), ::testing::ValuesIn(http_contract::kFailureCases)), \
        [](const auto& p) { return std::string(std::get<1>(p.param).name); })
