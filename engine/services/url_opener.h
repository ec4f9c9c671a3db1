// Shows a web address to the user in the system's browser.
#pragma once

#include <string>

namespace engine {

class UrlOpener {
  public:
    // Opens an http or https address; any other address is refused. Returns false (and logs) when nothing
    // opened.
    static bool open(const std::string& url);
};

}  // namespace engine
