// VersionManager: the background download, the once-a-day prompt check and the update prompt.
#include "game/platform/version_manager.h"

#include <charconv>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/resources/file_system.h"
#include "engine/services/settings_store.h"
#include "game/platform/http_down.h"
#include "game/platform/jni_manager.h"
#include "game/platform/net_state_manager.h"
#include "game/platform/platform_ui.h"
#include "game/platform/server_rule.h"
#include "game/record/time_manager.h"

namespace {
const char* const kLastNoticeKey = "lastNoticeUpdateTime";
const char* const kServerUrlKey = "serverConfigUrl";
const char* const kPromptAgainTimer = "updateNewVersion";
constexpr float kPromptAgainSeconds = 1;
}  // namespace

bool VersionManager::init() {
    localVersion_ = JniManager::getInstance()->jniGetVersion();
    downloadAllowed_ = true;
    const std::string& writable = engine::FileSystem::getInstance()->getWritablePath();
    if (!writable.empty()) engine::FileSystem::getInstance()->addSearchPath(writable);
    return true;
}

void VersionManager::checkVersion() {
    if (NetStateManager::getInstance()->getNetState()) downloadConfigFile();
}

void VersionManager::downloadConfigFile() {
    if (!downloadAllowed_) return;
    std::string url = engine::SettingsStore::getInstance()->getString(kServerUrlKey);
    if (url.empty()) {
        ENGINE_LOG("VersionManager: no server configuration address; no version check");
        return;
    }
    downloadAllowed_ = false;
    bool started = HttpDown::getInstance()->downloadFile(
        ServerRule::kFileName, url, [this](const std::string& result) { downloadHandler(result); },
        [this] { downloadFailed(); });
    if (!started) downloadFailed();
}

void VersionManager::downloadFailed() {
    ENGINE_LOG("VersionManager: the server configuration could not be downloaded; no version check");
}

int64_t VersionManager::lastNoticeUpdateTime() {
    std::string text = engine::SettingsStore::getInstance()->getString(kLastNoticeKey, "0");
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        ENGINE_LOG("VersionManager: %s \"%s\" is not a time; taken as 0", kLastNoticeKey, text.c_str());
        return 0;
    }
    return value;
}

bool VersionManager::noticeUpdateTime() {
    int64_t last = lastNoticeUpdateTime();
    if (last == 0) return true;
    TimeManager* time = TimeManager::getInstance();
    return !time->isSameDay(last, time->getSystemTimeM());
}

void VersionManager::downloadHandler(const std::string& result) {
    (void)result;  // only a successful download completes here
    ENGINE_LOG("下载配置文件成功");
    if (noticeUpdateTime()) {
        if (hasNewVersion()) updateNewVersion();
        ENGINE_LOG("提示更新");
    } else {
        ENGINE_LOG("不提示更新");
    }
    engine::SettingsStore* settings = engine::SettingsStore::getInstance();
    settings->setString(kLastNoticeKey, std::to_string(TimeManager::getInstance()->getSystemTimeM()));
    settings->flush();
    ENGINE_LOG("当前版本%s,服务器版本%s", localVersion_.c_str(), getServerVersion().c_str());
}

std::string VersionManager::getServerVersion() {
    if (serverVersion_.empty()) {
        serverVersion_ = ServerRule::getInstance()->getVersion();
        ENGINE_LOG("VersionManager: server version \"%s\"", serverVersion_.c_str());
    }
    return serverVersion_;
}

bool VersionManager::hasNewVersion() {
    std::string server = getServerVersion();
    if (server.empty()) {
        // A server file without a version says nothing about new versions.
        ENGINE_LOG("VersionManager: the server file names no version; no update offered");
        return false;
    }
    return server != localVersion_;
}

void VersionManager::updateNewVersion() {
    if (PlatformUi::getInstance()->askQuestion("检测到新版本，是否更新？", "确定", "取消",
                                               [this] { updateNewVersionHandler(); })) {
        return;
    }
    // The answer came while another box is up (the tutorial's offer, the exit question): the prompt waits for
    // it to go.
    engine::Director::getInstance()->getScheduler()->scheduleOnce(
        this, kPromptAgainTimer, kPromptAgainSeconds, [this](float) { updateNewVersion(); });
}

void VersionManager::updateNewVersionHandler() {
    JniManager::getInstance()->jniUpdateNewVersion();
}
