// The installed host bridge, defaulting to the desktop one.
#include "game/platform/host_bridge.h"

#include "game/platform/desktop_host_bridge.h"

namespace {
std::shared_ptr<HostBridge>& slot() {
    static std::shared_ptr<HostBridge> bridge = std::make_shared<DesktopHostBridge>();
    return bridge;
}
}  // namespace

HostBridge& HostBridge::current() {
    return *slot();
}

void HostBridge::install(std::shared_ptr<HostBridge> bridge) {
    slot() = bridge ? std::move(bridge) : std::make_shared<DesktopHostBridge>();
}
