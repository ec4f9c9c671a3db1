// Drills on the real program and the files beside the record: links planted where the program writes its
// temporaries, relative resource and data directories, and damaged content that must not make play free.
#include <sqlite3.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/engine/services/local_http_server.h"
#include "tests/hosts/desktop/program_test_support.h"

namespace {
namespace fs = std::filesystem;
using testing_http::LocalHttpServer;
using testing_http::Reply;

const std::string kProgram = TESSARIND_BINARY_DIR "/tessarind";
const std::string kAssets = TESSARIND_ASSETS_DIR;
const char* const kServerFile = R"({"version":"1.0.0","updateUrl":"http://127.0.0.1/none"})";

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class FilesDrill : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("files-drill-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Runs the program in the drill's directory (bounded by timeout), its output joined; args as for a shell.
    testsupport::Result play(const std::string& args) const {
        return testsupport::runCommand("cd '" + dir_.string() + "' && timeout 120 '" + kProgram + "' " +
                                       args + " 2>&1");
    }
    // Plays until a run has seen the version check's download through: a headless run goes through its game
    // seconds faster than the wall clock, and may end before the download, on a loaded machine.
    testsupport::Result playUntilDownloaded(const std::string& args) const {
        testsupport::Result r;
        for (int attempt = 0; attempt < 10; ++attempt) {
            r = play(args);
            if (r.code != 0 || r.out.find("下载配置文件成功") != std::string::npos) break;
        }
        return r;
    }
    fs::path dir_;
};

// Links planted under the names the old writer used for its temporaries, pointing at a file of the user's:
// the settings and the downloaded server file are written, and the file the links point to is unchanged.
TEST_F(FilesDrill, PlantedTemporaryLinksAreNeverWrittenThrough) {
    LocalHttpServer server(Reply{200, kServerFile});
    const fs::path precious = dir_ / "precious.txt";
    std::ofstream(precious) << "the user's own file";
    for (const char* name : {"settings.json.tmp", "server_android.txt.tmp"}) {
        fs::create_symlink(precious, dir_ / "data" / name);
    }
    auto r = playUntilDownloaded("--headless --seconds 3000 --data-dir '" + (dir_ / "data").string() +
                                 "' --assets '" + kAssets + "' --server-url '" +
                                 server.url("/server_android.txt") + "'");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(slurp(precious), "the user's own file");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / "data" / "settings.json")));
    EXPECT_NE(slurp(dir_ / "data" / "settings.json").find(server.url("/server_android.txt")),
              std::string::npos);
    if (r.out.find("下载配置文件成功") != std::string::npos) {
        EXPECT_EQ(slurp(dir_ / "data" / "server_android.txt"), kServerFile);
    } else {
        ADD_FAILURE() << "the version check did not download:\n" << r.out;
    }
}

// Resource and data directories given relative to the working directory: no image fails to load after
// start-up, and the version check saves its file and reads it back.
TEST_F(FilesDrill, RelativeAssetsAndDataDirectoriesWork) {
    LocalHttpServer server(Reply{200, kServerFile});
    fs::create_symlink(kAssets, dir_ / "assets");
    auto r = playUntilDownloaded("--headless --seconds 3000 --data-dir data --assets assets --server-url '" +
                                 server.url("/server_android.txt") + "'");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("cannot read the file"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("file not found"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("下载配置文件成功"), std::string::npos) << r.out;
    EXPECT_EQ(slurp(dir_ / "data" / "server_android.txt"), kServerFile);
    EXPECT_TRUE(fs::exists(dir_ / "data" / "tessarindDb.db"));
}

// A record made while the clock was a year ahead: with no login reward taken the player is not locked out
// (no clock notice on the first screen, and the record's reward time counts from now); once a reward has been
// taken, the clock behind it is still refused with the notice.
TEST_F(FilesDrill, ARecordStampedAYearAheadDoesNotLockThePlayerOut) {
    const std::string args = "--headless --seconds 5 --dump-tree --data-dir data --assets '" + kAssets + "'";
    ASSERT_EQ(play(args).code, 0);
    const std::string db = (dir_ / "data" / "tessarindDb.db").string();
    auto sql = [&db](const std::string& statement) {
        sqlite3* h = nullptr;
        int64_t value = -1;
        if (sqlite3_open(db.c_str(), &h) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(h, statement.c_str(), -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW) {
                value = sqlite3_column_int64(st, 0);
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(h);
        return value;
    };
    const char* const kAYearAhead =
        "update roleTable set lastReceiveLoginRewardTime = 1000 * cast(strftime('%s', 'now') as integer) + "
        "31536000000 returning lastReceiveLoginRewardTime";
    const int64_t ahead = sql(kAYearAhead);
    ASSERT_GT(ahead, 0);

    auto r = play(args);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("lies ahead of the clock"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("NoticeBox"), std::string::npos) << "the clock notice is shown:\n" << r.out;
    const int64_t now = 1000 * static_cast<int64_t>(std::time(nullptr));
    const int64_t stored = sql("select lastReceiveLoginRewardTime from roleTable where ID = 1");
    EXPECT_LE(stored, now + 1000);
    EXPECT_GT(stored, now - 600 * 1000);

    // A reward taken with the clock ahead, then the clock set back behind it: refused as before.
    std::ofstream(dir_ / "data" / "settings.json") << R"({"loginRewardReceived": 1})";
    ASSERT_GT(sql(kAYearAhead), 0);
    r = play(args);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("NoticeBox"), std::string::npos) << "the clock notice is not shown:\n" << r.out;
}

// Strikes that take no time, from a warrior table with attackSpeed 0 or from strike frame files cut short:
// every strike is still charged, and the damage is named in the log.
TEST_F(FilesDrill, StrikesOfDamagedTimingAreNeverFree) {
    struct Case {
        const char* name;
        const char* damaged;  // the folder of the assets that is copied and damaged; the rest are links
        void (*damage)(const fs::path& folder);
        const char* logged;
    };
    const Case cases[] = {
        {"attackSpeed 0", "xml",
         [](const fs::path& xml) {
             std::string roles = slurp(xml / "Role.xml");
             roles = std::regex_replace(roles, std::regex("<attackSpeed type=\"float\">[^<]*<"),
                                        "<attackSpeed type=\"float\">0<");
             std::ofstream(xml / "Role.xml", std::ios::binary) << roles;
         },
         "ContentCheck: Role.xml record 20001 field attackSpeed"},
        {"strike frame files cut short", "model",
         [](const fs::path& model) {
             for (int n = 1; n <= 5; ++n) {
                 const fs::path plist = model / "20001" / ("20001_attack_" + std::to_string(n) + ".plist");
                 fs::remove(plist);
                 fs::copy_file(fs::path(kAssets) / "model" / "20001" / plist.filename(), plist);
                 fs::resize_file(plist, fs::file_size(plist) / 3);
             }
         },
         "20001_attack_1.plist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path assets = dir_ / "assets";
        fs::remove_all(assets);
        fs::remove_all(dir_ / "data");
        fs::create_directories(assets);
        for (const auto& entry : fs::directory_iterator(kAssets)) {
            if (entry.path().filename() != c.damaged) {
                fs::create_symlink(entry.path(), assets / entry.path().filename());
            }
        }
        // The damaged folder: links to each entry, then the damage replaces what it touches with copies.
        fs::create_directories(assets / c.damaged);
        for (const auto& entry : fs::directory_iterator(fs::path(kAssets) / c.damaged)) {
            if (entry.is_directory()) {
                fs::create_directories(assets / c.damaged / entry.path().filename());
                for (const auto& inner : fs::directory_iterator(entry.path())) {
                    fs::create_symlink(
                        inner.path(), assets / c.damaged / entry.path().filename() / inner.path().filename());
                }
            } else {
                fs::copy_file(entry.path(), assets / c.damaged / entry.path().filename());
            }
        }
        c.damage(assets / c.damaged);

        auto r = play("--headless --autoplay 120 --fight 40001 --role 20001 --data-dir data --assets assets");
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find(c.logged), std::string::npos) << r.out;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.out, m, std::regex("strikes=(\\d+) .*spent=(\\d+)"))) << r.out;
        const long strikes = std::stol(m[1]), spent = std::stol(m[2]);
        EXPECT_GT(strikes, 0);
        EXPECT_GE(spent, strikes) << "strikes went free";
    }
}

}  // namespace
