// UrlOpener: only web addresses pass to the installed handler.
#include "engine/services/url_opener.h"

#include <utility>

#include "engine/core/log.h"

namespace engine {
namespace {
UrlOpener::Handler& installedHandler() {
    static UrlOpener::Handler handler;
    return handler;
}
}  // namespace

void UrlOpener::install(Handler handler) {
    installedHandler() = std::move(handler);
}

bool UrlOpener::open(const std::string& url) {
    // Only web addresses: an address from outside must not open local files or other URL handlers.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        ENGINE_LOG("UrlOpener: not a web address, not opened: %s", url.c_str());
        return false;
    }
    std::string error = "no URL handler installed";
    const Handler& handler = installedHandler();
    if (!handler || !handler(url, error)) {
        ENGINE_LOG("UrlOpener: cannot open %s (%s)", url.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
