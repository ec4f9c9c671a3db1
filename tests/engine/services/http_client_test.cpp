// HttpClient against servers on 127.0.0.1 that the tests start: success, error statuses, refused and
// timed-out connections, stalled answers, body limits and shutdown. Every request must complete exactly once,
// on the main thread (inside Director::step).
#include "engine/services/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/director.h"
#include "tests/engine/services/local_http_server.h"

namespace {

using testing_http::LocalHttpServer;
using testing_http::Reply;

struct Outcome {
    int completions = 0;
    bool onMainThread = true;
    engine::HttpResponse response;
};

// Steps the director until the outcome has a completion or the time runs out, then a few frames more so a
// second completion would show.
void stepUntilDone(const Outcome& outcome, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (outcome.completions == 0 && std::chrono::steady_clock::now() < deadline) {
        engine::Director::getInstance()->step(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int i = 0; i < 20; ++i) {
        engine::Director::getInstance()->step(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

engine::HttpClient::Completion record(Outcome& outcome) {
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

TEST(HttpClient, SuccessDeliversTheBodyBytesAndTagOnTheMainThread) {
    const std::string body("{\"version\":\"1.0.2\"}\0tail", 24);
    LocalHttpServer server(Reply{200, body});
    engine::HttpClient client;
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

TEST(HttpClient, BodyLimitIsInclusive) {
    LocalHttpServer server(Reply{200, std::string(1000, 'a')});
    engine::HttpClient client;
    Outcome outcome;
    engine::HttpRequest request{server.url("/f"), "f"};
    request.maxBodyBytes = 1000;
    client.send(request, record(outcome));
    stepUntilDone(outcome);
    ASSERT_EQ(outcome.completions, 1);
    EXPECT_TRUE(outcome.response.succeeded) << outcome.response.error;
    EXPECT_EQ(outcome.response.body.size(), 1000u);
}

struct FailureCase {
    const char* name;
    Reply reply;
    bool deadPort;
    long timeoutMs;
};
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class HttpClientFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HttpClientFailure, CompletesOnceWithFailureAndNoBody) {
    const FailureCase& c = GetParam();
    LocalHttpServer server(c.reply);
    engine::HttpClient client;
    Outcome outcome;
    std::string url = c.deadPort ? "http://127.0.0.1:" + std::to_string(LocalHttpServer::deadPort()) + "/f"
                                 : server.url("/f");
    engine::HttpRequest request{url, "f"};
    request.maxBodyBytes = 1000;
    request.timeoutMs = c.timeoutMs;
    client.send(request, record(outcome));
    stepUntilDone(outcome);

    ASSERT_EQ(outcome.completions, 1);
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_FALSE(outcome.response.succeeded);
    EXPECT_TRUE(outcome.response.body.empty());
    EXPECT_FALSE(outcome.response.error.empty());
    EXPECT_EQ(outcome.response.tag, "f");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HttpClientFailure,
    ::testing::Values(FailureCase{"NotFound", Reply{404, "missing"}, false, 0},
                      FailureCase{"ServerError", Reply{500, "oops"}, false, 0},
                      FailureCase{"Redirect", Reply{302, ""}, false, 0},
                      FailureCase{"Refused", Reply{}, true, 0},
                      FailureCase{"StalledAnswer", Reply{200, "", true, true}, false, 300},
                      FailureCase{"OversizedWithLength", Reply{200, std::string(1001, 'x')}, false, 0},
                      FailureCase{"OversizedUntilClose", Reply{200, std::string(5000, 'x'), false}, false,
                                  0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(HttpClient, ConnectTimeoutEndsAConnectionThatIsNeverMade) {
    FullBacklogListener listener;
    engine::HttpClient client;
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
    EXPECT_LT(took, std::chrono::seconds(3));
}

TEST(HttpClient, FetchesNothingButHttp) {
    engine::HttpClient client;
    Outcome outcome;
    client.send({"file:///etc/hostname", "local"}, record(outcome));
    stepUntilDone(outcome);
    ASSERT_EQ(outcome.completions, 1);
    EXPECT_FALSE(outcome.response.succeeded);
    EXPECT_TRUE(outcome.response.body.empty());
}

TEST(HttpClient, RequestsCompleteInOrderAndStoppingFailsTheRest) {
    LocalHttpServer server(Reply{200, "ok"});
    Outcome first, stalled, queued;
    {
        engine::HttpClient client;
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

}  // namespace
