// ContentCheck: the shipped tables pass; each value the game cannot play with is logged once with its table,
// record and field.
#include "game/data/content_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/data/base_data_manager.h"
#include "tests/game/data/data_test_support.h"

namespace {
namespace fs = std::filesystem;

class ContentCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::copy(testsupport::contentRoot(), root_.path(), fs::copy_options::recursive);
        testsupport::useRoots(root_.path(), writable_.path());
        BaseDataManager::getInstance()->removeAllXml();
    }
    void TearDown() override { BaseDataManager::getInstance()->removeAllXml(); }
    // Replaces the first occurrence of from in the table (there must be one), or every one.
    void replace(const std::string& table, const std::string& from, const std::string& to, bool all = false) {
        const std::string path = root_.path() + "xml/" + table;
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        for (; at != std::string::npos; at = all ? text.find(from, at + to.size()) : std::string::npos) {
            text.replace(at, from.size(), to);
        }
        std::ofstream(path, std::ios::binary) << text;
    }
    testsupport::TempDir root_, writable_;
    testsupport::LogCapture log_;
};

TEST_F(ContentCheckTest, ShippedTablesPass) {
    EXPECT_EQ(ContentCheck::run(), 0);
    for (const auto& line : log_.lines()) ADD_FAILURE() << line;
}

TEST_F(ContentCheckTest, EachBadValueIsNamedWithTableRecordAndField) {
    replace("Role.xml", "<attackSpeed type=\"float\">0.09<", "<attackSpeed type=\"float\">0<");
    replace("TreasureBowl.xml", "<goldCost type=\"int\">1000<", "<goldCost type=\"int\">-1<");
    replace("DailyTasks.xml", "<time type=\"int\">180<", "<time type=\"int\">0<");
    replace("DailyTasks.xml", "<scenesId type=\"int\">40006<", "<scenesId type=\"int\">40005<", true);
    replace("Scenes.xml", ">0.25_0.1875_0.1875_", ">0.25_0.1875_0.2875_");
    replace("WheelOfFortune.xml", ">0.1_0.8967_", ">-0.5_0.8967_");
    const char* expected[] = {
        "Role.xml record 20001 field attackSpeed: a strike's frame time must be above 0, is 0",
        "TreasureBowl.xml record 1 field goldCost: a bowl's capacity must be above 0, is -1",
        "DailyTasks.xml record 60101 field time: a task's time must be above 0 seconds, is 0",
        "Scenes.xml record 40006 field id: the battlefield has no daily tasks",
        "Scenes.xml record 40002 field soldierProbabilitys: probabilities add up to 1.1",
        "WheelOfFortune.xml record 1 field firstProbability: probability -0.5 outside 0 ... 1",
    };
    EXPECT_GE(ContentCheck::run(), static_cast<int>(std::size(expected)));
    for (const char* e : expected) EXPECT_EQ(log_.count(e), 1u) << "not logged once: " << e;
}

}  // namespace
