// The baked-files list: a full bake removes what the previous one wrote and this one did not, and nothing
// else, whatever the list beside the folder says.
#include <gtest/gtest.h>

#include <fstream>

#include "assetgen_test_support.h"
#include "bake_ledger.h"
#include "common.h"

namespace {

using namespace assetgen;
namespace fs = std::filesystem;

class BakeLedgerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = assetgen_test::freshDir("ledger");
        out = root / "assets";
        fs::create_directories(out);
    }
    void TearDown() override {
        BakeLedger::instance().clear();
        fs::remove_all(root);
    }
    // One bake that writes the given files (relative to the assets folder) through the baker's writer.
    void bakeWriting(const std::vector<std::string>& files) {
        BakeLedger::instance().clear();
        for (const std::string& f : files) ASSERT_TRUE(writeText(out / f, f));
        ASSERT_TRUE(BakeLedger::instance().finish(out));
    }

    fs::path root, out;
};

TEST_F(BakeLedgerTest, AFullBakeRemovesWhatItNoLongerWritesAndKeepsEverythingElse) {
    bakeWriting({"font_skill.png", "font/old_page.png", "ui/button.png"});
    std::ofstream(out / "player_note.txt") << "not baked";
    bakeWriting({"ui/button.png", "font_skill_0.png"});
    EXPECT_FALSE(fs::exists(out / "font_skill.png"));
    EXPECT_FALSE(fs::exists(out / "font")) << "a folder left empty goes too";
    EXPECT_TRUE(fs::exists(out / "ui/button.png"));
    EXPECT_TRUE(fs::exists(out / "font_skill_0.png"));
    EXPECT_TRUE(fs::exists(out / "player_note.txt")) << "a file no bake wrote stays";
    // The list lives beside the folder, so the folder ships without it.
    EXPECT_TRUE(fs::exists(root / "assets.baked-files"));
    EXPECT_EQ(BakeLedger::listPath(root / "assets/"), root / "assets.baked-files");
}

TEST_F(BakeLedgerTest, AListNamingPathsOutsideTheFolderRemovesNothing) {
    std::ofstream(root / "victim.txt") << "keep";
    fs::create_directories(out / "sub");
    std::ofstream(out / "sub/real.png") << "keep";
    fs::create_symlink(root / "victim.txt", out / "link.png");
    std::ofstream(BakeLedger::listPath(out)) << "../victim.txt\n"
                                             << (root / "victim.txt").string() << "\n"
                                             << "sub/../../victim.txt\nlink.png\n";
    bakeWriting({"sub/real.png"});
    EXPECT_TRUE(fs::exists(root / "victim.txt"));
    EXPECT_TRUE(fs::is_symlink(out / "link.png")) << "only regular files the bake wrote are removed";
    EXPECT_TRUE(fs::exists(out / "sub/real.png"));
}

}  // namespace
