// The host answers of a program without a Java host: the version is the build's version, the network counts
// as available when a server configuration address is set ("serverConfigUrl" in the settings store), and an
// update opens the server file's "clientUpdateVersionUrl" in the user's browser. Other methods do not exist.
#pragma once

#include <functional>
#include <string>

#include "game/platform/host_bridge.h"

class DesktopHostBridge : public HostBridge {
  public:
    using UrlOpener = std::function<bool(const std::string& url)>;

    // openUrl shows an address to the user; by default the system browser (engine::UrlOpener).
    explicit DesktopHostBridge(UrlOpener openUrl = {});

    bool findStaticMethod(const HostMethod& method) override;
    std::string callStringMethod(const HostMethod& method) override;
    int callIntMethod(const HostMethod& method) override;
    void callVoidMethod(const HostMethod& method) override;

  private:
    UrlOpener openUrl_;
};
