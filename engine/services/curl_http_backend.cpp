// CurlHttpBackend: a transfer is aborted from its progress callback once the backend is cancelled or once it
// has been slower than its floor since the answer began, and a body past the limit from its write callback.
#include "engine/services/curl_http_backend.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace engine {
namespace {

using SpeedClock = std::chrono::steady_clock;

struct Transfer {
    std::string* body;
    size_t limit;
    bool overLimit = false;
    const std::atomic<bool>* cancelled;
    // The speed floor (0 bytes: none) and the window it is measured over, which opens when the first byte of
    // the answer comes: waiting for a server to begin is bounded by the overall time alone.
    long floorBytes = 0;
    SpeedClock::duration floorWindow{};
    size_t received = 0;  // head and body bytes so far
    bool answered = false;
    SpeedClock::time_point windowStart{};
    size_t windowBytes = 0;
    bool tooSlow = false;
};

void received(Transfer* t, size_t n) {
    if (!t->answered) {
        t->answered = true;
        t->windowStart = SpeedClock::now();
    }
    t->received += n;
}

size_t onHead(char*, size_t size, size_t count, void* user) {
    received(static_cast<Transfer*>(user), size * count);
    return size * count;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body->size() + n > t->limit) {
        t->overLimit = true;
        return 0;  // makes libcurl stop with a write error
    }
    received(t, n);
    t->body->append(data, n);
    return n;
}

// libcurl calls it at least once a second, idle or not.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->cancelled->load()) return 1;
    if (t->floorBytes <= 0 || !t->answered) return 0;
    const SpeedClock::time_point now = SpeedClock::now();
    if (now - t->windowStart < t->floorWindow) return 0;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(t->floorWindow).count();
    if (t->received - t->windowBytes < static_cast<size_t>(t->floorBytes * seconds)) {
        t->tooSlow = true;
        return 1;
    }
    t->windowStart = now;
    t->windowBytes = t->received;
    return 0;
}

}  // namespace

CurlHttpBackend::CurlHttpBackend() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void CurlHttpBackend::cancel() {
    cancelled_ = true;
}

HttpResponse CurlHttpBackend::perform(const HttpRequest& request) {
    HttpResponse r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "cannot start a transfer";
        return r;
    }
    Transfer transfer{&r.body, request.maxBodyBytes, false, &cancelled_};
    transfer.floorBytes = request.lowSpeedBytes;
    transfer.floorWindow = std::chrono::seconds(std::max(1L, request.lowSpeedSeconds));
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHead);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(curl);

    if (transfer.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
        r.error = "body larger than " + std::to_string(request.maxBodyBytes) + " bytes";
    } else if (transfer.tooSlow) {
        r.error = "slower than " + std::to_string(request.lowSpeedBytes) + " bytes a second for " +
                  std::to_string(request.lowSpeedSeconds) + " s";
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
