// The browser page's HTTP backend: the GET runs on the HTTP client's worker (a web worker), where the browser
// allows a synchronous request, through the browser's own HTTP stack under its rules (CORS, mixed content).
// The request's limits hold as on the desktop: http and https only, no redirect followed, a non-2xx answer or
// a body over the limit fails, and the whole transfer is bounded in time.
#pragma once

#include <atomic>

#include "engine/services/http_backend.h"

namespace engine {

class FetchHttpBackend : public HttpBackend {
  public:
    HttpResponse perform(const HttpRequest& request) override;
    // A request already sent runs to its time limit (a synchronous request cannot be aborted from another
    // thread); every later one fails at once.
    void cancel() override { cancelled_ = true; }

    // The time limit of a whole transfer: the request's own, or, where it has none, the connection's time
    // plus the time a silent server is given.
    static long transferLimitMs(const HttpRequest& request);

  private:
    std::atomic<bool> cancelled_{false};
};

}  // namespace engine
