// UrlOpener through SDL_OpenURL, which hands the address to the desktop's URL handler.
#include "engine/services/url_opener.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace engine {

bool UrlOpener::open(const std::string& url) {
    // Only web addresses: an address from outside must not open local files or other URL handlers.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        ENGINE_LOG("UrlOpener: not a web address, not opened: %s", url.c_str());
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        ENGINE_LOG("UrlOpener: cannot open %s (%s)", url.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
