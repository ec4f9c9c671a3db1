// Shows a web address to the user in the system's browser, through the handler the host installs (SDL's,
// which hands the address to the desktop's URL handler); without one nothing opens.
#pragma once

#include <functional>
#include <string>

namespace engine {

class UrlOpener {
  public:
    // Hands a web address to the system; false, with the reason in error, when nothing opened.
    using Handler = std::function<bool(const std::string& url, std::string& error)>;
    // Makes the handler the one open() goes through (an empty one: nothing opens).
    static void install(Handler handler);

    // Opens an http or https address; any other address is refused. Returns false (and logs) when nothing
    // opened.
    static bool open(const std::string& url);
};

}  // namespace engine
