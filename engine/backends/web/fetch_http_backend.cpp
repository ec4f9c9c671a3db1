// FetchHttpBackend: one synchronous XMLHttpRequest in the worker's own JavaScript, its answer copied into the
// program's memory.
#include "engine/backends/web/fetch_http_backend.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Performs the GET; returns the HTTP status (0 when no answer came) and sets *body to a malloc'd buffer of
// *length bytes, or *error to a malloc'd text. A body over maxBytes, or an answer from another address
// (a redirect the browser followed), is an error.
// clang-format off
EM_JS(int, webHttpGet, (const char* url, int timeoutMs, int maxBytes, char** body, int* length, char** error), {
    const address = UTF8ToString(url);
    const fail = (text) => {
        const n = lengthBytesUTF8(text) + 1;
        const p = _malloc(n);
        stringToUTF8(text, p, n);
        HEAPU32[error >> 2] = p;
    };
    const xhr = new XMLHttpRequest();
    try {
        xhr.open("GET", address, false);
        xhr.responseType = "arraybuffer";
        xhr.timeout = timeoutMs;
        xhr.send();
    } catch (e) {
        fail("request failed: " + e.message);
        return 0;
    }
    if (xhr.responseURL && xhr.responseURL !== address) {
        fail("redirected to " + xhr.responseURL + ", not followed");
        return xhr.status;
    }
    const bytes = new Uint8Array(xhr.response || new ArrayBuffer(0));
    if (bytes.length > maxBytes) {
        fail("the body is longer than " + maxBytes + " bytes");
        return xhr.status;
    }
    const p = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, p);
    HEAPU32[body >> 2] = p;
    HEAP32[length >> 2] = bytes.length;
    return xhr.status;
});
// clang-format on

// Takes a malloc'd buffer from the JavaScript side.
std::string adopt(char* p, size_t n) {
    std::string s(p, n);
    std::free(p);
    return s;
}

}  // namespace

namespace engine {

long FetchHttpBackend::transferLimitMs(const HttpRequest& request) {
    if (request.timeoutMs > 0) return request.timeoutMs;
    return request.connectTimeoutMs + request.lowSpeedSeconds * 1000;
}

HttpResponse FetchHttpBackend::perform(const HttpRequest& request) {
    HttpResponse response;
    if (cancelled_) {
        response.error = "cancelled";
        return response;
    }
    if (request.url.rfind("http://", 0) != 0 && request.url.rfind("https://", 0) != 0) {
        response.error = "only http and https addresses are fetched";
        return response;
    }
    char* body = nullptr;
    char* error = nullptr;
    int length = 0;
    response.status = webHttpGet(request.url.c_str(), static_cast<int>(transferLimitMs(request)),
                                 static_cast<int>(request.maxBodyBytes), &body, &length, &error);
    if (error) {
        response.error = adopt(error, std::strlen(error));
        if (body) std::free(body);
        return response;
    }
    std::string bytes = body ? adopt(body, static_cast<size_t>(length)) : std::string();
    if (response.status < 200 || response.status > 299) {
        response.error =
            response.status == 0 ? "no answer" : "HTTP status " + std::to_string(response.status);
        return response;
    }
    response.succeeded = true;
    response.body = std::move(bytes);
    return response;
}

}  // namespace engine
