// The fight switches of the real program: --fight opens the fight with its HUD at once, a battlefield that
// does not exist ends the run, and --autoplay plays headless, prints its summary line, writes the JSON report
// and, without --data-dir, plays on a fresh temporary record that is gone afterwards, never on the user's; a
// signal ends it as its end would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "tests/hosts/desktop/program_test_support.h"

namespace {
namespace fs = std::filesystem;

using testsupport::Result;

class AutoplayCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() /
              ("tessarind-autoplay-cli-" + std::to_string(rd()) + std::to_string(rd()));
        for (const char* sub : {"home", "xdg", "tmp"}) fs::create_directories(dir / sub);
        ASSERT_TRUE(fs::exists(program)) << program << " is built by the tessarind target";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program with the arguments, its home, data home and temporary folder inside the test's
    // directory, capturing stdout.
    Result run(const std::string& args) {
        const std::string cmd =
            "env -u TESSARIND_DATA_DIR HOME='" + (dir / "home").string() + "' XDG_DATA_HOME='" +
            (dir / "xdg").string() + "' TMPDIR='" + (dir / "tmp").string() + "' " + program + " --assets '" +
            TESSARIND_ASSETS_DIR + "' " + args + " 2>'" + (dir / "stderr.txt").string() + "'";
        return testsupport::runCommand(cmd);
    }
    std::string errors() const {
        std::ifstream in(dir / "stderr.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    const std::string program = std::string(TESSARIND_BINARY_DIR) + "/tessarind";
    fs::path dir;
};

const std::regex kLine(
    "autoplay: battlefield=(\\d+) seconds=(\\d+) strikes=(\\d+) hits=(\\d+) kills=(\\d+) generals=(\\d+) "
    "spent=(\\d+) won=(\\d+) rtp=([0-9.]+)\\n");
}  // namespace

TEST_F(AutoplayCliTest, HeadlessAutoplayPrintsItsLineOnAFreshTemporaryRecord) {
    const Result r = run("--headless --autoplay 30");
    ASSERT_EQ(r.code, 0) << errors();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, kLine)) << r.out;
    EXPECT_EQ(m[1], "40001");
    EXPECT_EQ(m[2], "30");
    EXPECT_GT(std::stoi(m[3]), 0);
    // The user's data home never saw a record, and the temporary one is gone.
    EXPECT_FALSE(fs::exists(dir / "xdg" / "tessarind" / "tessarindDb.db"));
    EXPECT_FALSE(fs::exists(dir / "home" / ".local" / "share" / "tessarind" / "tessarindDb.db"));
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

TEST_F(AutoplayCliTest, ReportCarriesTheLinesFiguresAndAGivenDataDirectoryKeepsTheRecord) {
    const fs::path data = dir / "data";
    const fs::path report = dir / "report.json";
    const Result r = run("--headless --autoplay 30 --fight 40002 --role 20001 --data-dir '" + data.string() +
                         "' --report '" + report.string() + "'");
    ASSERT_EQ(r.code, 0) << errors();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, kLine)) << r.out;
    std::ifstream in(report);
    const auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["battlefield"], 40002);
    EXPECT_EQ(std::to_string(j["strikes"].get<long>()), m[3].str());
    EXPECT_EQ(std::to_string(j["kills"].get<long>()), m[5].str());
    EXPECT_EQ(std::to_string(j["spent"].get<long>()), m[7].str());
    EXPECT_EQ(std::to_string(j["won"].get<long>()), m[8].str());
    EXPECT_EQ(j["gold_end"].get<long>() - j["gold_start"].get<long>(),
              j["won"].get<long>() + j["gifts"].get<long>() - j["spent"].get<long>());
    EXPECT_TRUE(fs::exists(data / "tessarindDb.db"));
}

// The player's statistics read from the record the bot played on give the bot's own figures: the same gold
// taken (strikes, blows and spins), paid and given, and so the same return. Five minutes of the novice take
// gold by every way play has.
TEST_F(AutoplayCliTest, TheStatisticsReturnIsTheAutoplaysReturn) {
    // The draws are seeded by the clock, so a rare run meets no blow; the next one, on a record of its own,
    // does.
    fs::path data;
    nlohmann::json bot;
    for (int attempt = 0; attempt < 3 && !(bot.contains("blows") && bot["blows"].get<long>() > 0);
         ++attempt) {
        data = dir / ("data" + std::to_string(attempt));
        const fs::path report = dir / ("report" + std::to_string(attempt) + ".json");
        const Result r = run("--headless --autoplay 300 --bot novice --data-dir '" + data.string() +
                             "' --report '" + report.string() + "'");
        ASSERT_EQ(r.code, 0) << errors();
        std::ifstream in(report);
        bot = nlohmann::json::parse(in);
    }
    ASSERT_GT(bot["blows"].get<long>(), 0);
    const Result s = run("--stats --json --data-dir '" + data.string() + "'");
    ASSERT_EQ(s.code, 0) << errors();
    const auto stats = nlohmann::json::parse(s.out);
    EXPECT_EQ(stats["takenByPlay"], bot["spent"]);
    EXPECT_EQ(stats["goldAccount"]["goldToBlows"], bot["blows"]);
    EXPECT_EQ(stats["paidByPlay"], bot["won"]);
    EXPECT_EQ(stats["gifts"], bot["gifts"]);
    EXPECT_DOUBLE_EQ(stats["return"].get<double>(), bot["rtp"].get<double>());
    EXPECT_EQ(stats["gold"], bot["gold_end"]);
}

// A title with a longer strike chain makes each strike cost more than the stake; the gold is the one asked
// for.
TEST_F(AutoplayCliTest, TitleAndGoldSetTheStartingRecord) {
    const fs::path report = dir / "report.json";
    const Result r = run("--headless --autoplay 20 --fight 40003 --title 5 --gold 5000 --report '" +
                         report.string() + "'");
    ASSERT_EQ(r.code, 0) << errors();
    std::ifstream in(report);
    const auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["gold_start"], 5000);
    ASSERT_GT(j["strikes"].get<long>(), 0);
    EXPECT_GT(j["spent"].get<double>() / j["strikes"].get<double>(), 5.0);
}

// The soak's switch: a check each game minute, each logging the scene's node count, and none broken.
TEST_F(AutoplayCliTest, CheckInvariantsChecksEachGameMinuteOfAnAutoplay) {
    const Result r = run("--headless --autoplay 150 --fight 40002 --check-invariants");
    ASSERT_EQ(r.code, 0) << errors();
    const std::string log = errors();
    const std::regex line("invariants at (\\d+) s: (\\d+) nodes, \\d+ soldiers, gold \\d+, bowl \\d+/\\d+");
    std::vector<std::string> times;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
        times.push_back((*it)[1]);
        EXPECT_GT(std::stoi((*it)[2]), 10) << "the fight scene's nodes";
    }
    EXPECT_EQ(times, (std::vector<std::string>{"60", "120"})) << log;
    EXPECT_EQ(log.find("invariant broken"), std::string::npos) << log;
}

// Ended by a signal (SIGHUP: the terminal closed), a long autoplay still prints its line and writes its
// report, closes the record (its log folded in and gone) with the gold the report ends on, and exits with
// 128 + the signal.
TEST_F(AutoplayCliTest, ASignalEndsTheAutoplayWithItsFiguresAndTheRecordClosed) {
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        const fs::path data = dir / ("data-" + std::to_string(sig));
        const fs::path report = dir / ("report-" + std::to_string(sig) + ".json");
        const fs::path log = dir / ("log-" + std::to_string(sig) + ".txt");
        // The signal comes once the fight runs (its log line is written), long before the autoplay's end.
        const Result r = run("--headless --autoplay 1000000 --data-dir '" + data.string() + "' --report '" +
                             report.string() + "' --log '" + log.string() +
                             "' & pid=$!; for i in $(seq 600); do "
                             "grep -q 场景倍率 '" +
                             log.string() +
                             "' 2>/dev/null && break; sleep 0.05; done; "
                             "sleep 0.3; kill -" +
                             std::to_string(sig) + " $pid; wait $pid; echo \"exit=$?\"");
        EXPECT_NE(r.out.find("exit=" + std::to_string(128 + sig)), std::string::npos) << r.out << errors();
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.out, m, kLine)) << r.out;
        EXPECT_GT(std::stoi(m[2]), 0);
        std::ifstream in(report);
        const auto j = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "no report";
        EXPECT_EQ(std::to_string(j["strikes"].get<long>()), m[3].str());
        EXPECT_FALSE(fs::exists(data / "tessarindDb.db-wal")) << "the record was closed";
        const Result stats = run("--stats --json --data-dir '" + data.string() + "'");
        ASSERT_EQ(stats.code, 0) << errors();
        EXPECT_EQ(nlohmann::json::parse(stats.out)["gold"], j["gold_end"]);
    }
}

TEST_F(AutoplayCliTest, FightOpensDirectlyWithItsHud) {
    const Result r =
        run("--headless --fight 40001 --seconds 0.5 --dump-tree --data-dir '" + (dir / "d").string() + "'");
    ASSERT_EQ(r.code, 0) << errors();
    for (const char* node :
         {"FightScene", "FightUI", "JoyStickLayer", "VirtualJoystick", "OnlineReward", "SetBar"}) {
        EXPECT_NE(r.out.find(node), std::string::npos) << node;
    }
    EXPECT_EQ(r.out.find("autoplay:"), std::string::npos);
}

TEST_F(AutoplayCliTest, BadFightSwitchesAreRefused) {
    for (const char* args : {"--fight", "--fight 0", "--fight abc", "--fight -3", "--role 20001",
                             "--report x.json", "--autoplay -1", "--autoplay soon", "--title 3", "--gold 10",
                             "--autoplay 5 --title 0", "--autoplay 5 --gold -1",
                             "--headless --check-invariants", "--bot novice", "--autoplay 5 --bot master"}) {
        const Result r = run(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.out.find("Usage: tessarind"), std::string::npos) << args;
    }
    // Well formed but not in the tables: the run ends at once.
    const Result r = run("--headless --fight 49999 --seconds 5 --data-dir '" + (dir / "d").string() + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(errors().find("cannot open the fight on battlefield 49999"), std::string::npos) << errors();
}
