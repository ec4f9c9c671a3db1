// HttpClient over the libcurl backend (the shared contract of every backend), and the client's seam: the
// backend factory a host sets, a client without a backend, and the backend cancelled when the client stops.
#include "engine/services/http_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "engine/services/curl_http_backend.h"
#include "tests/engine/services/http_client_contract.h"

namespace http_contract {
namespace {

const Backend kCurl{"Curl", [] { return std::unique_ptr<engine::HttpBackend>(new engine::CurlHttpBackend); }};

}  // namespace

INSTANTIATE_HTTP_CONTRACT(Curl, kCurl);

namespace {

// A backend that answers every request with one scripted response and counts what it was asked.
struct ScriptedBackend : engine::HttpBackend {
    struct Counts {
        std::atomic<int> performed{0};
        std::atomic<int> cancelled{0};
    };
    explicit ScriptedBackend(std::shared_ptr<Counts> c) : counts(std::move(c)) {}
    engine::HttpResponse perform(const engine::HttpRequest&) override {
        ++counts->performed;
        engine::HttpResponse r;
        r.succeeded = false;
        r.status = 503;
        r.body = "left over";  // a failure's body never reaches the completion
        r.error = "scripted";
        return r;
    }
    void cancel() override { ++counts->cancelled; }
    std::shared_ptr<Counts> counts;
};

TEST(HttpClientSeam, ClientsMadeWithoutABackendUseTheHostsFactory) {
    auto counts = std::make_shared<ScriptedBackend::Counts>();
    engine::HttpClient::setBackendFactory([counts] { return std::make_unique<ScriptedBackend>(counts); });
    Outcome outcome;
    {
        engine::HttpClient client;
        client.send({"http://127.0.0.1:1/f", "f"}, record(outcome));
        stepUntilDone(outcome);
    }
    engine::HttpClient::setBackendFactory(nullptr);

    ASSERT_EQ(outcome.completions, 1);
    EXPECT_EQ(counts->performed, 1);
    EXPECT_EQ(counts->cancelled, 1);  // when the client stopped
    EXPECT_EQ(outcome.response.tag, "f");
    EXPECT_EQ(outcome.response.status, 503);
    EXPECT_EQ(outcome.response.error, "scripted");
    EXPECT_TRUE(outcome.response.body.empty());
}

TEST(HttpClientSeam, AnEmptyFactoryGoesBackToLibcurl) {
    engine::HttpClient::setBackendFactory(nullptr);
    LocalHttpServer server(Reply{200, "ok"});
    engine::HttpClient client;
    Outcome outcome;
    client.send({server.url("/f"), "f"}, record(outcome));
    stepUntilDone(outcome);
    ASSERT_EQ(outcome.completions, 1);
    EXPECT_TRUE(outcome.response.succeeded) << outcome.response.error;
    EXPECT_EQ(outcome.response.body, "ok");
}

TEST(HttpClientSeam, WithoutABackendEveryRequestFailsOnce) {
    engine::HttpClient client(nullptr);
    Outcome outcome;
    client.send({"http://127.0.0.1:1/f", "f"}, record(outcome));
    stepUntilDone(outcome);
    ASSERT_EQ(outcome.completions, 1);
    EXPECT_FALSE(outcome.response.succeeded);
    EXPECT_EQ(outcome.response.error, "no HTTP backend");
}

}  // namespace
}  // namespace http_contract
