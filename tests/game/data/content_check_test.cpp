// ContentCheck: the shipped tables pass; each value the game cannot play with is logged once with its table,
// record and field, and the count of them after.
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

// Which values are bad is the table check's (table_check_test.cpp); here each is logged once, with a total.
TEST_F(ContentCheckTest, EachBadValueIsLoggedOnceWithTheirCount) {
    replace("Role.xml", "<attackSpeed type=\"float\">0.09<", "<attackSpeed type=\"float\">0<");
    replace("WheelOfFortune.xml", ">0.1_0.8967_", ">-0.5_0.8967_");
    const char* expected[] = {
        "ContentCheck: Role.xml record 20001 field attackSpeed: a strike's frame time must be above 0, is 0",
        "ContentCheck: WheelOfFortune.xml record 1 field firstProbability: probability -0.5 outside 0 ... 1",
        "ContentCheck: WheelOfFortune.xml record 1 field firstProbability: probabilities add up to 0.4",
        "ContentCheck: 3 bad values in the tables",
    };
    EXPECT_EQ(ContentCheck::run(), 3);
    for (const char* e : expected) EXPECT_EQ(log_.count(e), 1u) << "not logged once: " << e;
}

}  // namespace
