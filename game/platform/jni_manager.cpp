// JniManager: lookups and calls of the host methods, and the host's incoming messages.
#include "game/platform/jni_manager.h"

#include "engine/core/log.h"
#include "game/platform/platform_ui.h"

bool JniManager::find(const HostMethod& method) {
    bool found = HostBridge::current().findStaticMethod(method);
    ENGINE_LOG(found ? "jni:此函数存在" : "jni:此函数不存在");
    return found;
}

std::string JniManager::jniGetVersion() {
    if (!find(kGetVersion)) return {};
    std::string version = HostBridge::current().callStringMethod(kGetVersion);
    ENGINE_LOG("jni-java函数执行完毕");
    return version;
}

int JniManager::jniGetNetState() {
    if (!find(kIsOpenNetwork)) return 0;
    return HostBridge::current().callIntMethod(kIsOpenNetwork);
}

void JniManager::jniUpdateNewVersion() {
    if (!find(kStartUpdateNewVersion)) return;
    HostBridge::current().callVoidMethod(kStartUpdateNewVersion);
    ENGINE_LOG("jni-java函数执行完毕");
}

void JniManager::handleHostMessage(const std::string& message) {
    ENGINE_LOG("jni-c++函数执行完毕:%s", message.c_str());
    if (message == kExitGameMessage) {
        PlatformUi::getInstance()->askQuestion("是否退出游戏", "确定", "取消",
                                               [] { PlatformUi::getInstance()->exitGame(); });
    }
}
