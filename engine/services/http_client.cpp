// The libcurl worker behind HttpClient: one thread takes queued GETs in order and posts each result to the
// main thread.
#include "engine/services/http_client.h"

#include <curl/curl.h>

#include <mutex>
#include <utility>

#include "engine/core/director.h"
#include "engine/core/reset_registry.h"

namespace engine {
namespace {

struct Transfer {
    std::string* body;
    size_t limit;
    bool overLimit = false;
    const std::atomic<bool>* stopping;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body->size() + n > t->limit) {
        t->overLimit = true;
        return 0;  // makes libcurl stop with a write error
    }
    t->body->append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    static HttpClient* pIns = ResetRegistry::makeInstance<HttpClient>();
    return pIns;
}

HttpClient::HttpClient() {
    initCurlOnce();
    worker_ = std::thread([this] { run(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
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
    r.tag = request.tag;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "cannot start a transfer";
        return r;
    }
    Transfer transfer{&r.body, request.maxBodyBytes, false, &stopping_};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    if (request.lowSpeedBytes > 0) {
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, request.lowSpeedBytes);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, request.lowSpeedSeconds);
    }
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(curl);

    if (transfer.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "body larger than " + std::to_string(request.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        r.error = curl_easy_strerror(code);
    } else if (r.status < 200 || r.status > 299) {
        r.error = "HTTP status " + std::to_string(r.status);
    } else {
        r.succeeded = true;
        return r;
    }
    r.body.clear();
    return r;
}

}  // namespace engine
