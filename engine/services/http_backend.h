// The seam under HttpClient: the GET it carries, the outcome it delivers, and the backend that performs one
// request at a time on the client's worker thread (libcurl on the desktop, the host's Java HTTP stack on
// Android). Backends know nothing of threads or completions; HttpClient queues, tags and delivers.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

struct HttpRequest {
    std::string url;
    std::string tag;                // handed back with the response, to tell requests apart
    long connectTimeoutMs = 20000;  // for the connection to be made
    long timeoutMs = 0;             // for the whole transfer; 0 waits as long as data keeps coming
    size_t maxBodyBytes = 1 << 20;  // a longer body fails the request
    // A transfer slower than lowSpeedBytes a second for lowSpeedSeconds, counted from the first byte of the
    // answer, is given up (a server that trickles or falls silent); the wait for that first byte is bounded
    // by timeoutMs alone. 0 bytes turns this off.
    long lowSpeedBytes = 0;
    long lowSpeedSeconds = 5;
};

struct HttpResponse {
    std::string tag;
    bool succeeded = false;
    long status = 0;    // the HTTP status code, 0 when no answer came
    std::string body;   // the body bytes (empty on failure)
    std::string error;  // why it failed, for the log
};

class HttpBackend {
  public:
    virtual ~HttpBackend() = default;
    // Performs the GET on the calling thread. Only http and https addresses are fetched and redirects are
    // not followed; a refused or timed-out connection, a non-2xx answer or a body over the request's limit
    // is a failure. The tag is the client's to fill in.
    virtual HttpResponse perform(const HttpRequest& request) = 0;
    // Called from another thread when the client stops: the running perform, and any later one, ends soon
    // with failure.
    virtual void cancel() = 0;
};

}  // namespace engine
