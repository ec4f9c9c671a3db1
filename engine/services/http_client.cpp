// The worker behind HttpClient: one thread takes queued GETs in order, has the backend perform each and posts
// the result to the main thread.
#include "engine/services/http_client.h"

#include <utility>

#include "engine/core/director.h"
#include "engine/core/reset_registry.h"
#ifdef TESSARIND_HTTP_CURL
#include "engine/services/curl_http_backend.h"
#endif

namespace engine {
namespace {

std::mutex gFactoryMutex;

HttpClient::BackendFactory& factory() {
    static HttpClient::BackendFactory f;
    return f;
}

std::unique_ptr<HttpBackend> makeBackend() {
    HttpClient::BackendFactory f;
    {
        std::lock_guard<std::mutex> lock(gFactoryMutex);
        f = factory();
    }
    if (f) return f();
#ifdef TESSARIND_HTTP_CURL
    return std::make_unique<CurlHttpBackend>();
#else
    return nullptr;  // built without libcurl: the host sets the backend
#endif
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    static HttpClient* pIns = ResetRegistry::makeInstance<HttpClient>();
    return pIns;
}

void HttpClient::setBackendFactory(BackendFactory f) {
    std::lock_guard<std::mutex> lock(gFactoryMutex);
    factory() = std::move(f);
}

HttpClient::HttpClient() : HttpClient(makeBackend()) {}

HttpClient::HttpClient(std::unique_ptr<HttpBackend> backend) : backend_(std::move(backend)) {
    worker_ = std::thread([this] { run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (backend_) backend_->cancel();
    worker_.join();
    for (Job& job : queue_) {
        HttpResponse r;
        r.tag = job.request.tag;
        r.error = "client stopped";
        complete(std::move(job), std::move(r));
    }
}

void HttpClient::send(HttpRequest request, Completion done) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(Job{std::move(request), std::move(done)});
    }
    wake_.notify_one();
}

void HttpClient::complete(Job job, HttpResponse response) {
    if (!job.done) return;
    Director::getInstance()->post(
        [done = std::move(job.done), response = std::move(response)] { done(response); });
}

void HttpClient::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;  // the destructor fails what is left
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        HttpResponse response = perform(job.request);
        complete(std::move(job), std::move(response));
    }
}

HttpResponse HttpClient::perform(const HttpRequest& request) {
    HttpResponse r;
    if (backend_) {
        r = backend_->perform(request);
    } else {
        r.error = "no HTTP backend";
    }
    r.tag = request.tag;
    if (!r.succeeded) r.body.clear();
    return r;
}

}  // namespace engine
