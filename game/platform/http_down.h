// Downloads one file at a time over HTTP through the engine's HTTP client and saves it in the writable
// directory (through a temporary file and a rename, so a failed write never leaves a half file).
#pragma once

#include <functional>
#include <string>

#include "game/data/singleton.h"

class HttpDown : public Singleton<HttpDown> {
  public:
    using Handler = std::function<void(const std::string& result)>;
    using FailureHandler = std::function<void()>;

    static constexpr long kConnectTimeoutMs = 20000;
    // A server that accepts but stalls would otherwise hold the download open for ever.
    static constexpr long kTransferTimeoutMs = 60000;
    static constexpr size_t kMaxBodyBytes = 64 * 1024;
    // A server that answers slower than this many bytes a second for kLowSpeedSeconds (silent, or trickling
    // a byte at a time) is given up well before the overall limit: the loading overlay holds every touch.
    static constexpr long kLowSpeedBytes = 256;
    static constexpr long kLowSpeedSeconds = 5;

    bool init() { return true; }

    // GETs url (request tag fileName). On success, on the main thread, the body is saved byte for byte as the
    // writable directory + fileName and handler gets "success". A failed request or save writes nothing and
    // calls onFailure instead. Returns false (and starts nothing) while another download is pending.
    bool downloadFile(const std::string& fileName, const std::string& url, Handler handler,
                      FailureHandler onFailure = {});
    bool isPending() const { return pending_; }

  private:
    friend class Singleton<HttpDown>;
    HttpDown() = default;
    void finish(const std::string& fileName, bool succeeded, const std::string& body,
                const std::string& error);

    bool pending_ = false;
    Handler handler_;
    FailureHandler onFailure_;
};
