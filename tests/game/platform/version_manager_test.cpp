// The version check end to end against an HTTP server on 127.0.0.1 started by the test: the download behind
// the game, the saved file, the once-a-day prompt check and its time stamp, failed downloads, and
// ServerRule's reading of the saved file.
#include "game/platform/version_manager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/clock.h"
#include "engine/core/director.h"
#include "engine/resources/file_system.h"
#include "engine/services/settings_store.h"
#include "game/platform/http_down.h"
#include "game/platform/jni_manager.h"
#include "game/platform/server_rule.h"
#include "tests/engine/services/local_http_server.h"
#include "tests/game/platform/platform_test_support.h"
#include "tests/wait_until.h"

namespace {
namespace fs = std::filesystem;
using platform_test::LogCapture;
using platform_test::RecordingHostBridge;
using platform_test::UiRecorder;
using testing_http::LocalHttpServer;
using testing_http::Reply;

const int64_t kNowMs = 1773144000000;  // 2026-03-10 12:00:00 UTC
const int64_t kHourMs = 3600 * 1000;

class VersionCheck : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        auto clock = std::make_shared<engine::ManualClock>();
        clock->setMilliseconds(kNowMs);
        engine::Clock::install(clock);
        dir_ = fs::temp_directory_path() / ("version-check-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        engine::FileSystem::getInstance()->setWritablePath(dir_.string());
        engine::SettingsStore::getInstance()->load(dir_.string());
        HostBridge::install(host_);
    }
    void TearDown() override {
        HostBridge::install(nullptr);
        engine::Clock::install(nullptr);
        fs::remove_all(dir_);
    }

    // The installed application: its version, and whether the host reports a network.
    void host(const std::string& version, int netState = 1) {
        host_->add(JniManager::kGetVersion, {version, 0});
        host_->add(JniManager::kIsOpenNetwork, {"", netState});
        host_->add(JniManager::kStartUpdateNewVersion);
    }
    void serveFrom(const LocalHttpServer& server) {
        engine::SettingsStore::getInstance()->setString("serverConfigUrl",
                                                        server.url("/conf/server_android.txt"));
    }
    // Steps frames until the download has finished (bounded, well under the download's overall limit of a
    // minute, so a trickling server must be given up by the low-speed limit), then a few more.
    void finishDownload() {
        testsupport::waitUntil([] { return !HttpDown::getInstance()->isPending(); }, std::chrono::seconds(30),
                               [] { engine::Director::getInstance()->step(0); },
                               std::chrono::milliseconds(2));
        for (int i = 0; i < 5; ++i) engine::Director::getInstance()->step(0);
        ASSERT_FALSE(HttpDown::getInstance()->isPending());
    }
    // The stored stamp as it is on disk.
    std::optional<std::string> storedStamp() const {
        engine::SettingsStore onDisk;
        onDisk.load(dir_.string());
        if (!onDisk.has("lastNoticeUpdateTime")) return std::nullopt;
        return onDisk.getString("lastNoticeUpdateTime");
    }
    void stamp(int64_t ms) {
        engine::SettingsStore::getInstance()->setString("lastNoticeUpdateTime", std::to_string(ms));
    }
    std::optional<std::string> savedFile() const {
        std::ifstream in(dir_ / ServerRule::kFileName, std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
    std::shared_ptr<RecordingHostBridge> host_ = std::make_shared<RecordingHostBridge>();
    UiRecorder ui_;
    LogCapture log_;
};

struct CompletedCase {
    const char* name;
    const char* installed;
    std::string serverFile;
    std::optional<int64_t> lastStamp;
    bool prompt;
    const char* decision;  // "提示更新" when the prompt check ran, "不提示更新" when it did not
};
void PrintTo(const CompletedCase& c, std::ostream* os) {
    *os << c.name;
}

class VersionCheckCompleted : public VersionCheck, public ::testing::WithParamInterface<CompletedCase> {};

TEST_P(VersionCheckCompleted, SavesTheFileDecidesOnThePromptAndStampsTheDay) {
    const CompletedCase& c = GetParam();
    host(c.installed);
    LocalHttpServer server(Reply{200, c.serverFile});
    serveFrom(server);
    if (c.lastStamp) stamp(*c.lastStamp);

    VersionManager::getInstance()->checkVersion();
    finishDownload();

    EXPECT_EQ(server.paths(), std::vector<std::string>{"/conf/server_android.txt"});
    EXPECT_EQ(savedFile(), c.serverFile);
    ASSERT_EQ(ui_.questions.size(), c.prompt ? 1u : 0u);
    if (c.prompt) {
        EXPECT_EQ(ui_.questions[0].content, "检测到新版本，是否更新？");
        EXPECT_EQ(ui_.questions[0].confirmTitle, "确定");
        EXPECT_EQ(ui_.questions[0].cancelTitle, "取消");
    }
    EXPECT_EQ(log_.count("下载配置文件成功"), 1u);
    EXPECT_EQ(log_.count(c.decision), 1u);
    EXPECT_EQ(storedStamp(), std::to_string(kNowMs));
    EXPECT_EQ(VersionManager::getInstance()->getLocalVersion(), c.installed);
}

const std::string kPaddedToLimit = [] {
    std::string head = R"({"version":"2.0.0","pad":")", tail = "\"}";
    return head + std::string(HttpDown::kMaxBodyBytes - head.size() - tail.size(), 'p') + tail;
}();

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionCheckCompleted,
    ::testing::Values(
        CompletedCase{"SameVersion", "1.0.2", R"({"version":"1.0.2"})", std::nullopt, false, "提示更新"},
        CompletedCase{"TextsDiffer", "1.0.10", R"({"version":"1.0.9"})", std::nullopt, true, "提示更新"},
        CompletedCase{"StoredZero", "1.0.2", R"({"version":"1.0.3"})", 0, true, "提示更新"},
        CompletedCase{"CheckedYesterday", "1.0.2", R"({"version":"1.0.3"})", kNowMs - 24 * kHourMs, true,
                      "提示更新"},
        CompletedCase{"CheckedEarlierToday", "1.0.2", R"({"version":"1.0.3"})", kNowMs - 11 * kHourMs, false,
                      "不提示更新"},
        CompletedCase{"MalformedJson", "1.0.2", R"({"version": "1.0.3")", std::nullopt, false, "提示更新"},
        CompletedCase{"VersionNotText", "1.0.2", R"({"version": 103})", std::nullopt, false, "提示更新"},
        CompletedCase{"BodyOfExactlyTheLimit", "1.0.2", kPaddedToLimit, std::nullopt, true, "提示更新"}),
    [](const auto& p) { return std::string(p.param.name); });

struct FailedCase {
    const char* name;
    Reply reply;
    bool deadPort;
};
void PrintTo(const FailedCase& c, std::ostream* os) {
    *os << c.name;
}

class VersionCheckFailed : public VersionCheck, public ::testing::WithParamInterface<FailedCase> {};

TEST_P(VersionCheckFailed, TouchesNothing) {
    const FailedCase& c = GetParam();
    host("1.0.2");
    LocalHttpServer server(c.reply);
    if (c.deadPort) {
        engine::SettingsStore::getInstance()->setString(
            "serverConfigUrl",
            "http://127.0.0.1:" + std::to_string(LocalHttpServer::deadPort()) + "/server_android.txt");
    } else {
        serveFrom(server);
    }
    const std::string old = R"({"version":"1.0.1"})";
    std::ofstream(dir_ / ServerRule::kFileName) << old;
    stamp(kNowMs - 48 * kHourMs);
    engine::SettingsStore::getInstance()->flush();

    VersionManager::getInstance()->checkVersion();
    finishDownload();

    EXPECT_TRUE(ui_.questions.empty());
    EXPECT_EQ(savedFile(), old);
    EXPECT_EQ(storedStamp(), std::to_string(kNowMs - 48 * kHourMs));
    EXPECT_EQ(log_.count("下载配置文件成功"), 0u);
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_NE(entry.path().filename().string().rfind(ServerRule::kFileName + ".", 0), 0u)
            << "a temporary was left: " << entry.path();
    }

    // The one download of the launch is spent: later checks do nothing.
    const size_t asked = server.paths().size();
    VersionManager::getInstance()->checkVersion();
    EXPECT_FALSE(HttpDown::getInstance()->isPending());
    EXPECT_EQ(server.paths().size(), asked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VersionCheckFailed,
    ::testing::Values(FailedCase{"NotFound", Reply{404, "no such file"}, false},
                      FailedCase{"Refused", Reply{}, true},
                      FailedCase{"Oversized", Reply{200, std::string(HttpDown::kMaxBodyBytes + 1, ' ')},
                                 false},
                      // A byte a second, without end: given up after the low-speed limit's five seconds.
                      FailedCase{"Trickling", Reply{200, "", false, false, 1000}, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(VersionCheck, DownloadsOncePerLaunch) {
    host("1.0.2");
    LocalHttpServer server(Reply{200, R"({"version":"1.0.2"})"});
    serveFrom(server);
    VersionManager::getInstance()->checkVersion();
    VersionManager::getInstance()->checkVersion();
    finishDownload();
    VersionManager::getInstance()->checkVersion();
    finishDownload();
    EXPECT_EQ(server.paths().size(), 1u);
}

TEST_F(VersionCheck, WithoutANetworkOrAServerAddressNothingHappens) {
    LocalHttpServer server(Reply{200, R"({"version":"1.0.3"})"});
    serveFrom(server);
    host_->add(JniManager::kGetVersion, {"1.0.2", 0});  // a host without the network class
    VersionManager::getInstance()->checkVersion();
    host("1.0.2", 0);  // the host reports no network
    VersionManager::getInstance()->checkVersion();
    host("1.0.2", 1);
    engine::SettingsStore::getInstance()->setString("serverConfigUrl", "");
    VersionManager::getInstance()->checkVersion();
    EXPECT_FALSE(HttpDown::getInstance()->isPending());

    // None of these spent the launch's download.
    serveFrom(server);
    VersionManager::getInstance()->checkVersion();
    finishDownload();
    EXPECT_EQ(server.paths().size(), 1u);
    EXPECT_EQ(ui_.questions.size(), 1u);
}

// The address comes from the packaged settings defaults until the player's settings hold one; the defaults
// the game ships name the key, with no address (no check).
TEST_F(VersionCheck, ThePackagedDefaultsGiveTheServerAddress) {
    host("1.0.2");
    LocalHttpServer server(Reply{200, R"({"version":"1.0.2"})"});
    fs::create_directories(dir_ / "assets" / "settings");
    std::ofstream(dir_ / "assets" / engine::SettingsStore::kPackagedDefaults)
        << nlohmann::json{{"serverConfigUrl", server.url("/conf/server_android.txt")}}.dump();
    engine::FileSystem::getInstance()->setResourceRoot((dir_ / "assets").string());
    engine::SettingsStore::getInstance()->loadDefaults(engine::SettingsStore::kPackagedDefaults);
    VersionManager::getInstance()->checkVersion();
    finishDownload();
    EXPECT_EQ(server.paths(), std::vector<std::string>{"/conf/server_android.txt"});
    EXPECT_EQ(savedFile(), R"({"version":"1.0.2"})");

    engine::FileSystem::getInstance()->setResourceRoot(TESSARIND_ASSETS_DIR);
    engine::SettingsStore shipped;
    shipped.loadDefaults(engine::SettingsStore::kPackagedDefaults);
    EXPECT_EQ(shipped.getString("serverConfigUrl", "absent"), "");
}

TEST_F(VersionCheck, ConfirmingThePromptStartsTheHostUpdate) {
    host("1.0.2");
    LocalHttpServer server(Reply{200, R"({"version":"1.1.0"})"});
    serveFrom(server);
    VersionManager::getInstance()->checkVersion();
    finishDownload();
    ASSERT_EQ(ui_.questions.size(), 1u);
    EXPECT_TRUE(host_->calls.end() ==
                std::find(host_->calls.begin(), host_->calls.end(), "StartUpdateNewVersion"));
    ui_.questions[0].onConfirm();
    EXPECT_EQ(host_->calls.back(), "StartUpdateNewVersion");
    EXPECT_EQ(log_.count("当前版本1.0.2,服务器版本1.1.0"), 1u);
    // Files saved in the writable directory open by their bare name.
    EXPECT_EQ(engine::FileSystem::getInstance()->fullPathFor(ServerRule::kFileName),
              (dir_ / ServerRule::kFileName).string());
}

// The answer may come while another box is up: the prompt waits for it to go, and then comes once.
TEST_F(VersionCheck, ThePromptWaitsForABoxThatIsUp) {
    host("1.0.2");
    LocalHttpServer server(Reply{200, R"({"version":"1.1.0"})"});
    serveFrom(server);
    ui_.busy = true;
    VersionManager::getInstance()->checkVersion();
    finishDownload();
    for (int i = 0; i < 3; ++i) engine::Director::getInstance()->step(1.0f);
    EXPECT_TRUE(ui_.questions.empty());
    ui_.busy = false;
    for (int i = 0; i < 3; ++i) engine::Director::getInstance()->step(1.0f);
    ASSERT_EQ(ui_.questions.size(), 1u);
    EXPECT_EQ(ui_.questions[0].content, "检测到新版本，是否更新？");
}

TEST_F(VersionCheck, ServerVersionIsReadOnceItIsKnown) {
    host("1.0.2");
    std::ofstream(dir_ / ServerRule::kFileName) << R"({"version":"1.0.5"})";
    EXPECT_EQ(VersionManager::getInstance()->getServerVersion(), "1.0.5");
    std::ofstream(dir_ / ServerRule::kFileName) << R"({"version":"1.0.6"})";
    EXPECT_EQ(VersionManager::getInstance()->getServerVersion(), "1.0.5");
    EXPECT_TRUE(VersionManager::getInstance()->hasNewVersion());
}

TEST_F(VersionCheck, ServerRuleGivesTextMembersOnly) {
    ServerRule* rule = ServerRule::getInstance();
    EXPECT_EQ(rule->getVersion(), "");  // no file
    const std::pair<const char*, const char*> files[] = {
        {R"({"version":"1.0.2","clientUpdateVersionUrl":"https://example.invalid/u"})", "1.0.2"},
        {R"({"clientUpdateVersionUrl":"https://example.invalid/u"})", ""},
        {R"({"version":null})", ""},
        {R"({"version":["1.0.2"]})", ""},
        {R"(["version","1.0.2"])", ""},
        {"", ""},
        {"\xef\xbb\xbf{\"version\":\"1.0.2\"}", "1.0.2"},  // a byte-order mark is allowed
    };
    for (auto [text, version] : files) {
        std::ofstream(dir_ / ServerRule::kFileName, std::ios::trunc) << text;
        EXPECT_EQ(rule->getVersion(), version) << text;
    }
    std::ofstream(dir_ / ServerRule::kFileName, std::ios::trunc) << files[0].first;
    EXPECT_EQ(rule->getNewVersionUrl(), "https://example.invalid/u");
}

}  // namespace
