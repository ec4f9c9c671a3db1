// SettingsStore: values survive a restart (flush, then load into a fresh store), and a settings file that
// cannot be parsed is set aside under a new name while the defaults are used.
#include "engine/services/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {
namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("settings-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string dir() const { return dir_.string() + "/"; }
    void writeSettings(const std::string& text) { std::ofstream(dir_ / "settings.json") << text; }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir_;
};

TEST_F(SettingsStoreTest, ValuesSurviveARestart) {
    engine::SettingsStore before;
    before.load(dir());
    before.setFloat("gameSetMusicVolume", 0.25f);
    before.setString("lastNoticeUpdateTime", "1767225600123");
    before.setString("serverConfigUrl", "http://127.0.0.1:8080/server_android.txt");
    ASSERT_TRUE(before.flush());

    engine::SettingsStore after;
    after.load(dir());
    EXPECT_FLOAT_EQ(after.getFloat("gameSetMusicVolume", 0.5f), 0.25f);
    EXPECT_EQ(after.getString("lastNoticeUpdateTime", "0"), "1767225600123");
    EXPECT_EQ(after.getString("serverConfigUrl"), "http://127.0.0.1:8080/server_android.txt");
    // Absent keys and keys of the other type give the default.
    EXPECT_FLOAT_EQ(after.getFloat("gameSetSoundVolume", 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(after.getFloat("lastNoticeUpdateTime", 0.5f), 0.5f);
    EXPECT_EQ(after.getString("gameSetMusicVolume", "none"), "none");
    EXPECT_EQ(files(), std::vector<std::string>{"settings.json"});  // no temporary file left behind
}

TEST_F(SettingsStoreTest, ACorruptFileIsSetAsideAndDefaultsAreUsed) {
    for (const char* text : {"{\"gameSetMusicVolume\": 0.3", "[1, 2, 3]", "\xff\xfe garbage"}) {
        SCOPED_TRACE(text);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        writeSettings(text);
        engine::SettingsStore store;
        store.load(dir());
        EXPECT_FALSE(store.has("gameSetMusicVolume"));
        EXPECT_FLOAT_EQ(store.getFloat("gameSetMusicVolume", 0.5f), 0.5f);

        auto names = files();
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("settings.json.corrupt-", 0), 0u) << names[0];
        std::ifstream aside(dir_ / names[0]);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), text);  // kept as it was

        // The next flush writes a good file again, which loads.
        store.setFloat("gameSetSoundVolume", 0.75f);
        ASSERT_TRUE(store.flush());
        engine::SettingsStore reloaded;
        reloaded.load(dir());
        EXPECT_FLOAT_EQ(reloaded.getFloat("gameSetSoundVolume"), 0.75f);
    }
}

// A number beyond a float's range is dropped at load: kept, it would become infinity and the next flush would
// write it as null.
TEST_F(SettingsStoreTest, AnOutOfRangeNumberIsIgnoredAndTheRestLoads) {
    writeSettings("{\"gameSetMusicVolume\": 1e300, \"gameSetSoundVolume\": -1e39, \"other\": 0.5}");
    engine::SettingsStore store;
    store.load(dir());
    EXPECT_FALSE(store.has("gameSetMusicVolume"));
    EXPECT_FALSE(store.has("gameSetSoundVolume"));
    EXPECT_FLOAT_EQ(store.getFloat("other"), 0.5f);
    EXPECT_EQ(files(), std::vector<std::string>{"settings.json"});  // not set aside: the rest was good
}

TEST_F(SettingsStoreTest, AMissingFileIsAnEmptyStore) {
    engine::SettingsStore store;
    store.load(dir());
    EXPECT_FALSE(store.has("gameSetMusicVolume"));
    EXPECT_TRUE(files().empty());
}

}  // namespace
