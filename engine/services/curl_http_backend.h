// The desktop's HTTP backend: libcurl's easy interface, one transfer at a time, with the request's timeouts,
// low-speed floor (measured here, from the answer's first byte) and body limit.
#pragma once

#include <atomic>

#include "engine/services/http_backend.h"

namespace engine {

class CurlHttpBackend : public HttpBackend {
  public:
    CurlHttpBackend();

    HttpResponse perform(const HttpRequest& request) override;
    void cancel() override;

  private:
    std::atomic<bool> cancelled_{false};
};

}  // namespace engine
