// NetStateManager over JniManager.
#include "game/platform/net_state_manager.h"

#include "game/platform/jni_manager.h"

bool NetStateManager::getNetState() {
    return JniManager::getInstance()->jniGetNetState() == 1;
}
