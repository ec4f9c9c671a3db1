// scripts/measure-rtp: its pooling and interval against runs whose figures are known (a stand-in program that
// reports given figures), the title and gold it starts each battlefield at, and a whole measurement with the
// real program on a table where nothing pays (every soldier worth 0, a bowl that pays 0), whose return is 0.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>

#include "tests/hosts/desktop/program_test_support.h"

namespace {
namespace fs = std::filesystem;

class MeasureRtpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() /
              ("tessarind-measure-rtp-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    testsupport::Result measure(const std::string& args) {
        return testsupport::runCommand(std::string(TESSARIND_SOURCE_DIR) + "/scripts/measure-rtp " + args +
                                       " --json '" + (dir / "out.json").string() + "' 2>&1");
    }
    nlohmann::json result() const {
        std::ifstream in(dir / "out.json");
        return nlohmann::json::parse(in);
    }

    fs::path dir;
};

// Copies the baked assets as links, with the tables given here in place of the shipped ones.
void assetsWithTables(const fs::path& to, const std::function<void(const fs::path& xml)>& edit) {
    const fs::path from = TESSARIND_ASSETS_DIR;
    for (const auto& entry : fs::directory_iterator(from)) {
        if (entry.path().filename() != "xml") fs::create_symlink(entry.path(), to / entry.path().filename());
    }
    fs::copy(from / "xml", to / "xml");
    edit(to / "xml");
}

void replaceAll(const fs::path& file, const std::regex& pattern, const std::string& with) {
    std::ifstream in(file);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    in.close();
    std::ofstream(file) << std::regex_replace(text, pattern, with);
}
}  // namespace

// Four runs each of 40001 and 40002 with known figures. The pooled return is won over spent; the interval is
// the ratio estimator's, worked out by hand: for 40001 the residuals of won around 550/600 of each spend are
// -1.667, 6.667, 8.333 and -13.333, so the standard error is sqrt(294.44 / 3 / 4) / 150 = 0.03302 and the
// half-width 3.182 (Student's t, 3 degrees) times that, 0.1051.
TEST_F(MeasureRtpTest, PoolsTheRunsAndGivesTheRatiosInterval) {
    const fs::path fake = dir / "fake-game";
    std::ofstream(fake) << R"(#!/usr/bin/env python3
import fcntl, json, os, sys
args = sys.argv[1:]
value = lambda name: args[args.index(name) + 1] if name in args else None
field = value("--fight")
figures = {"40001": [(100, 90), (200, 190), (100, 100), (200, 170)], "40002": [(1000, 950), (1000, 930), (1000, 940), (1000, 940)]}
with open(os.path.join(os.path.dirname(sys.argv[0]), "calls"), "a+") as calls:
    fcntl.flock(calls, fcntl.LOCK_EX)
    calls.seek(0)
    n = sum(1 for line in calls if line.split()[0] == field)
    calls.write(field + "\n")
spent, won = figures[field][n]
report = {"spent": spent, "won": won, "rtp": won / spent, "strikes": spent, "gifts": 10, "blows": spent // 10,
          "won_by_strikes": won - 10, "won_by_bowl": 10, "gold_low": 900 + n}
json.dump(report, open(value("--report"), "w"))
)";
    fs::permissions(fake, fs::perms::owner_all);
    const auto r = measure("--program '" + fake.string() + "' --runs 4 --seconds 5 --jobs 3 40001 40002");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_DOUBLE_EQ(result()["40002"]["rtp"].get<double>(), 0.94);
    const auto first = result()["40001"];
    EXPECT_EQ(first["runs"], 4);
    EXPECT_EQ(first["spent"], 600);
    EXPECT_NEAR(first["rtp"].get<double>(), 550.0 / 600.0, 1e-9);
    EXPECT_NEAR(first["ci95"][0].get<double>(), 550.0 / 600.0 - 0.10508, 2e-4);
    EXPECT_NEAR(first["ci95"][1].get<double>(), 550.0 / 600.0 + 0.10508, 2e-4);
    EXPECT_NEAR(first["all_sources_rtp"].get<double>(), 590.0 / 600.0, 1e-9);
    EXPECT_NEAR(first["shares"]["bowl"].get<double>(), 40.0 / 600.0, 1e-9);
    EXPECT_NEAR(first["shares"]["strikes"].get<double>(), 510.0 / 600.0, 1e-9);
    EXPECT_EQ(first["lowest_gold"], 900);
    // The stakes' return leaves the blows (a tenth of each run's spending here) out of what play took.
    EXPECT_NEAR(first["stake_rtp"].get<double>(), 550.0 / 540.0, 1e-9);
    EXPECT_NEAR(first["blows_share"].get<double>(), 0.1, 1e-9);
    EXPECT_NE(r.out.find("0.917"), std::string::npos) << r.out;
}

TEST_F(MeasureRtpTest, StartsEachBattlefieldAtItsOpeningTitleAndGold) {
    const fs::path fake = dir / "fake-game";
    std::ofstream(fake) << R"(#!/bin/sh
echo "$*" >> "$(dirname "$0")/calls"
while [ $# -gt 0 ]; do [ "$1" = --report ] && echo '{"spent": 10, "won": 9, "rtp": 0.9, "strikes": 10}' > "$2"; shift; done
)";
    fs::permissions(fake, fs::perms::owner_all);
    ASSERT_EQ(measure("--program '" + fake.string() + "' --runs 1 --seconds 7 40001 40004").code, 0);
    std::ifstream in(dir / "calls");
    const std::string calls{std::istreambuf_iterator<char>(in), {}};
    EXPECT_TRUE(std::regex_search(
        calls, std::regex("--autoplay 7 --fight 40001 --data-dir \\S+ --report \\S+ --bot expert\n")))
        << calls;
    EXPECT_TRUE(std::regex_search(calls, std::regex("--fight 40004 .*--title 8 --gold 20000\n"))) << calls;
    ASSERT_EQ(measure("--program '" + fake.string() + "' --runs 1 --seconds 7 --bot novice 40001").code, 0);
    std::ifstream again(dir / "calls");
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(again), {}).find("--bot novice\n"),
              std::string::npos);
    EXPECT_NE(measure("--program '" + fake.string() + "' --runs 1 40009").code, 0)
        << "an unknown battlefield";
}

// With every soldier worth nothing and a bowl that pays nothing, play returns exactly 0 whatever happens.
TEST_F(MeasureRtpTest, ATableWhereNothingPaysMeasuresAReturnOfZero) {
    const fs::path assets = dir / "assets";
    fs::create_directories(assets);
    assetsWithTables(assets, [](const fs::path& xml) {
        replaceAll(xml / "Soldier.xml", std::regex("(<money(low)? type=\"int\">)\\d+"), "$010");
        replaceAll(xml / "TreasureBowl.xml", std::regex("(<winnings type=\"int\">)\\d+"), "$010");
    });
    const auto r = measure("--program '" + std::string(TESSARIND_BINARY_DIR) + "/tessarind' --assets '" +
                           assets.string() + "' --runs 3 --seconds 120 --jobs 3 40001");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto first = result()["40001"];
    EXPECT_GT(first["spent"].get<long>(), 100);
    EXPECT_EQ(first["won"], 0);
    EXPECT_EQ(first["rtp"], 0.0);
    EXPECT_EQ(first["ci95"][0], 0.0);
    EXPECT_EQ(first["ci95"][1], 0.0);
}
