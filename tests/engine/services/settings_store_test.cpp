// SettingsStore: values survive a restart (flush, then load into a fresh store), a settings file that cannot
// be parsed or is no regular file of a sane size is set aside under a new name while the defaults are used,
// keys the game does not know are written back as they were, and the packaged defaults answer for the keys
// the store does not hold.
#include "engine/services/settings_store.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/resources/file_system.h"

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

// What is not a settings file is never read: a FIFO (opening it would wait for a writer forever), a link to
// an endless device, a file over 1 MiB. Each is set aside with one log line (a link is moved, not its
// target), the defaults are used and the next flush writes a good file.
TEST_F(SettingsStoreTest, OnlyARegularFileOfAtMostOneMebibyteIsRead) {
    struct Case {
        const char* name;
        void (*plant)(const fs::path& file);
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
        {"a directory", [](const fs::path& f) { fs::create_directory(f); }},
        {"a file over 1 MiB",
         [](const fs::path& f) {
             std::ofstream(f) << "{\"gameSetMusicVolume\": 0.3, \"pad\": \"" << std::string(1 << 20, 'x')
                              << "\"}";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        c.plant(dir_ / "settings.json");
        engine::SettingsStore store;
        store.load(dir());
        EXPECT_FALSE(store.has("gameSetMusicVolume"));
        auto names = files();
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("settings.json.corrupt-", 0), 0u) << names[0];
        store.setFloat("gameSetSoundVolume", 0.75f);
        ASSERT_TRUE(store.flush());
        engine::SettingsStore reloaded;
        reloaded.load(dir());
        EXPECT_FLOAT_EQ(reloaded.getFloat("gameSetSoundVolume"), 0.75f);
    }
    EXPECT_TRUE(fs::exists("/dev/zero"));
}

// A settings file that cannot be read is not known to be bad: it is neither set aside nor written over, and
// the defaults answer for this session. An I/O error on every read (a link to /proc/self/mem, which fails
// each read with EIO) and a file this user may not read (a child dropped to an unprivileged account).
TEST_F(SettingsStoreTest, AFileThatCannotBeReadIsLeftAloneAndNotWrittenOver) {
    const std::string good = "{\"gameSetMusicVolume\": 0.3}";
    // The store's verdict, as an exit status: 0 when it read nothing, set nothing aside and refused to flush.
    auto loadsNothingAndKeepsTheFile = [this] {
        engine::SettingsStore store;
        store.load(dir());
        if (store.has("gameSetMusicVolume")) return 1;
        if (files() != std::vector<std::string>{"settings.json"}) return 2;
        store.setFloat("gameSetSoundVolume", 0.75f);
        if (store.flush()) return 3;
        return files() == std::vector<std::string>{"settings.json"} ? 0 : 4;
    };

    fs::create_symlink("/proc/self/mem", dir_ / "settings.json");
    EXPECT_EQ(loadsNothingAndKeepsTheFile(), 0) << "an I/O error";
    EXPECT_TRUE(fs::is_symlink(dir_ / "settings.json"));

    fs::remove(dir_ / "settings.json");
    writeSettings(good);
    fs::permissions(dir_ / "settings.json", fs::perms::none);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 &&
            (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0))
            ::_exit(10);
        ::_exit(loadsNothingAndKeepsTheFile());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "permission denied";
    fs::permissions(dir_ / "settings.json", fs::perms::owner_read | fs::perms::owner_write);
    std::ifstream in(dir_ / "settings.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), good);
}

// Keys the game does not know, of every JSON type, come back from a flush as they were; a number no double
// can hold, at the top or deep inside, drops its own key and nothing else.
TEST_F(SettingsStoreTest, UnknownKeysSurviveAndAnUnreadableNumberDropsOnlyItsKey) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> kept;     // keys that must come back unchanged
        std::vector<std::string> dropped;  // keys that must be gone
    };
    const Case cases[] = {
        {"every type",
         R"({"gameSetMusicVolume": 0.25, "flag": true, "off": false, "none": null, "list": [1, "two", [3]],
             "nested": {"a": {"b": [null, 1.5]}}, "big": 12345678901234, "text": "x"})",
         {"flag", "off", "none", "list", "nested", "big", "text"},
         {}},
        {"1e999 at the top",
         R"({"gameSetMusicVolume": 0.25, "bad": 1e999, "flag": true})",
         {"flag"},
         {"bad"}},
        {"overflow inside an unknown value",
         R"({"gameSetMusicVolume": 0.25, "deep": {"x": [1, -2e400]}, "list": [1e999, 1e999], "ok": [1]})",
         {"ok"},
         {"deep", "list"}},
        {"an integer of 400 digits",
         std::string(R"({"gameSetMusicVolume": 0.25, "huge": )") + std::string(400, '9') + "}",
         {},
         {"huge"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        writeSettings(c.file);
        const auto original = nlohmann::json::parse(c.file, nullptr, false, true);
        engine::SettingsStore store;
        store.load(dir());
        EXPECT_FLOAT_EQ(store.getFloat("gameSetMusicVolume"), 0.25f);
        EXPECT_EQ(files(), std::vector<std::string>{"settings.json"});  // not set aside
        store.setFloat("gameSetSoundVolume", 0.5f);
        ASSERT_TRUE(store.flush());
        std::ifstream in(dir_ / "settings.json");
        const auto written = nlohmann::json::parse(in);
        for (const auto& key : c.kept) {
            ASSERT_TRUE(written.contains(key)) << key;
            if (!original.is_discarded()) {
                EXPECT_EQ(written[key], original[key]) << key;
            }
        }
        for (const auto& key : c.dropped) EXPECT_FALSE(written.contains(key)) << key;
        EXPECT_FLOAT_EQ(written["gameSetSoundVolume"].get<float>(), 0.5f);
    }
}

// The packaged defaults answer for the keys the store does not hold, never reach settings.json, and a set
// value wins over them; a defaults file that is missing or no JSON object gives no defaults.
TEST_F(SettingsStoreTest, PackagedDefaultsAnswerForKeysNotHeld) {
    fs::create_directories(dir_ / "assets" / "settings");
    std::ofstream(dir_ / "assets" / "settings" / "defaults.json")
        << R"({"serverConfigUrl": "http://example.test/server_android.txt", "volume": 0.25, "odd": [1]})";
    std::ofstream(dir_ / "assets" / "settings" / "broken.json") << R"(["serverConfigUrl"])";
    engine::FileSystem::getInstance()->setResourceRoot((dir_ / "assets").string());
    engine::SettingsStore store;
    store.load(dir());
    store.loadDefaults("settings/defaults.json");
    EXPECT_EQ(store.getString("serverConfigUrl"), "http://example.test/server_android.txt");
    EXPECT_FLOAT_EQ(store.getFloat("volume", 0.5f), 0.25f);
    EXPECT_EQ(store.getString("odd", "none"), "none");
    EXPECT_FALSE(store.has("serverConfigUrl"));

    store.setString("serverConfigUrl", "");  // a set value wins, even the empty one
    store.setFloat("gameSetMusicVolume", 0.75f);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.getString("serverConfigUrl", "x"), "");
    std::ifstream written(dir_ / "settings.json");
    const nlohmann::json doc = nlohmann::json::parse(written);
    EXPECT_EQ(doc, nlohmann::json::parse(R"({"serverConfigUrl": "", "gameSetMusicVolume": 0.75})"));

    for (const char* bad : {"settings/broken.json", "settings/missing.json"}) {
        engine::SettingsStore fresh;
        fresh.loadDefaults("settings/defaults.json");
        fresh.loadDefaults(bad);  // replaces what was read before
        EXPECT_EQ(fresh.getString("serverConfigUrl", "none"), "none") << bad;
    }
}
}  // namespace
