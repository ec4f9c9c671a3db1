// DesktopHostBridge: the three host methods answered without a Java host.
#include "game/platform/desktop_host_bridge.h"

#include "engine/core/log.h"
#include "engine/services/settings_store.h"
#include "engine/services/url_opener.h"
#include "game/platform/jni_manager.h"
#include "game/platform/server_rule.h"

DesktopHostBridge::DesktopHostBridge(UrlOpener openUrl)
    : openUrl_(openUrl ? std::move(openUrl) : UrlOpener(engine::UrlOpener::open)) {}

bool DesktopHostBridge::findStaticMethod(const HostMethod& method) {
    return method == JniManager::kGetVersion || method == JniManager::kIsOpenNetwork ||
           method == JniManager::kStartUpdateNewVersion;
}

std::string DesktopHostBridge::callStringMethod(const HostMethod& method) {
    return method == JniManager::kGetVersion ? std::string(TESSARIND_VERSION) : std::string();
}

int DesktopHostBridge::callIntMethod(const HostMethod& method) {
    if (!(method == JniManager::kIsOpenNetwork)) return 0;
    return engine::SettingsStore::getInstance()->getString("serverConfigUrl").empty() ? 0 : 1;
}

void DesktopHostBridge::callVoidMethod(const HostMethod& method) {
    if (!(method == JniManager::kStartUpdateNewVersion)) return;
    std::string url = ServerRule::getInstance()->getNewVersionUrl();
    if (url.empty()) {
        ENGINE_LOG("DesktopHostBridge: the server file names no update address");
        return;
    }
    openUrl_(url);
}
