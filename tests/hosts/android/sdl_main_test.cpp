// The built libtessarind.so runs the whole game through SDL_main, as SDL's activity starts it: loaded with
// dlopen() and given headless autoplay options and a data directory, it plays and leaves the player's record
// there; of its entry points only the exported ones can be found.
#include <dlfcn.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

using SdlMain = int (*)(int argc, char* argv[]);

class AndroidLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessarind-sdl-main-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dataDir_ = pattern;
        library_ = dlopen(TESSARIND_ANDROID_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }

    // Calls the library's SDL_main with these arguments after the program name.
    int runSdlMain(std::vector<std::string> args) {
        auto sdlMain = reinterpret_cast<SdlMain>(dlsym(library_, "SDL_main"));
        EXPECT_NE(sdlMain, nullptr) << "SDL_main is not exported";
        if (!sdlMain) return -1;
        args.insert(args.begin(), "tessarind");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        return sdlMain(static_cast<int>(args.size()), argv.data());
    }

    std::string dataDir_;
    void* library_ = nullptr;  // stays loaded: the game's singletons live for the process
};

// The staked gold the record holds, or -1 when it cannot be read.
int64_t stakedGold(const std::string& dataDir) {
    sqlite3* db = nullptr;
    const std::string record = dataDir + "/tessarindDb.db";
    int64_t staked = -1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(record.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT totleCost FROM roleTable WHERE ID = 1", -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        staked = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return staked;
}

TEST_F(AndroidLibrary, SdlMainPlaysAHeadlessAutoplayAndLeavesTheRecord) {
    ASSERT_EQ(runSdlMain({"--headless", "--autoplay", "20", "--data-dir", dataDir_, "--assets",
                          TESSARIND_ASSETS_DIR}),
              0);

    sqlite3* db = nullptr;
    const std::string record = dataDir_ + "/tessarindDb.db";
    ASSERT_EQ(sqlite3_open_v2(record.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << record;
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT totleCost, totleGain, gold FROM roleTable WHERE ID = 1", -1, &st,
                                 nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // The bot struck (every strike costs gold) and the record kept it.
    EXPECT_GT(sqlite3_column_int64(st, 0), 0);
    EXPECT_GE(sqlite3_column_int64(st, 1), 0);
    EXPECT_GE(sqlite3_column_int64(st, 2), 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// SDL's activity, started again in a process that still holds the library, runs SDL_main again: the second
// game plays on from the record the first one left.
TEST_F(AndroidLibrary, ASecondSdlMainInTheSameProcessPlaysOn) {
    const std::vector<std::string> autoplay = {
        "--headless", "--autoplay", "20", "--data-dir", dataDir_, "--assets", TESSARIND_ASSETS_DIR};
    ASSERT_EQ(runSdlMain(autoplay), 0);
    const int64_t first = stakedGold(dataDir_);
    ASSERT_GT(first, 0);
    ASSERT_EQ(runSdlMain(autoplay), 0);
    EXPECT_GT(stakedGold(dataDir_), first);
}

TEST_F(AndroidLibrary, OnlyTheEntryPointsAreExported) {
    for (const char* name : {"SDL_main", "JNI_OnLoad", "Java_com_korvane_tessarind_JniManager_JniCallC"})
        EXPECT_NE(dlsym(library_, name), nullptr) << name;
    // The game's own entry and the engine stay inside.
    for (const char* name : {"_Z8gameMainiPPc", "_ZN6engine8Director11getInstanceEv"})
        EXPECT_EQ(dlsym(library_, name), nullptr) << name;
}

}  // namespace
