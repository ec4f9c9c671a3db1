// DesktopHostBridge: the build's version, the network available exactly when a server configuration address
// is set, and the update opening the server file's update address.
#include "game/platform/desktop_host_bridge.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/file_system.h"
#include "engine/services/settings_store.h"
#include "engine/services/url_opener.h"
#include "game/platform/jni_manager.h"
#include "game/platform/server_rule.h"

namespace {
namespace fs = std::filesystem;

class DesktopHostBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("desktop-bridge-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        engine::FileSystem::getInstance()->setWritablePath(dir_.string());
        engine::SettingsStore::getInstance()->load(dir_.string());
    }
    void TearDown() override { fs::remove_all(dir_); }
    void writeServerFile(const std::string& text) { std::ofstream(dir_ / ServerRule::kFileName) << text; }

    fs::path dir_;
    std::vector<std::string> opened_;
    DesktopHostBridge bridge_{[this](const std::string& url) {
        opened_.push_back(url);
        return true;
    }};
};

TEST_F(DesktopHostBridgeTest, AnswersTheThreeHostMethodsOnly) {
    EXPECT_TRUE(bridge_.findStaticMethod(JniManager::kGetVersion));
    EXPECT_TRUE(bridge_.findStaticMethod(JniManager::kIsOpenNetwork));
    EXPECT_TRUE(bridge_.findStaticMethod(JniManager::kStartUpdateNewVersion));
    EXPECT_FALSE(bridge_.findStaticMethod({"com/korvane/tessarind/VersionManager", "getVersion", "()I"}));
    EXPECT_FALSE(
        bridge_.findStaticMethod({"com/korvane/tessarind/Other", "getVersion", "()Ljava/lang/String;"}));
    EXPECT_EQ(bridge_.callStringMethod(JniManager::kGetVersion), TESSARIND_VERSION);
}

TEST_F(DesktopHostBridgeTest, NetworkIsAvailableWhenAServerAddressIsSet) {
    EXPECT_EQ(bridge_.callIntMethod(JniManager::kIsOpenNetwork), 0);
    engine::SettingsStore::getInstance()->setString("serverConfigUrl",
                                                    "http://127.0.0.1:1/server_android.txt");
    EXPECT_EQ(bridge_.callIntMethod(JniManager::kIsOpenNetwork), 1);
    engine::SettingsStore::getInstance()->setString("serverConfigUrl", "");
    EXPECT_EQ(bridge_.callIntMethod(JniManager::kIsOpenNetwork), 0);
}

TEST_F(DesktopHostBridgeTest, UpdateOpensTheServerFilesUpdateAddress) {
    bridge_.callVoidMethod(JniManager::kStartUpdateNewVersion);  // no server file yet
    writeServerFile(R"({"version":"1.0.3"})");
    bridge_.callVoidMethod(JniManager::kStartUpdateNewVersion);
    EXPECT_TRUE(opened_.empty());
    writeServerFile(R"({"version":"1.0.3","clientUpdateVersionUrl":"https://example.invalid/tessarind"})");
    bridge_.callVoidMethod(JniManager::kStartUpdateNewVersion);
    EXPECT_EQ(opened_, std::vector<std::string>{"https://example.invalid/tessarind"});
}

TEST(UrlOpener, RefusesAddressesThatAreNotWebAddresses) {
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "", "ftp://host/file", "/tmp/x"}) {
        EXPECT_FALSE(engine::UrlOpener::open(url)) << url;
    }
}

}  // namespace
