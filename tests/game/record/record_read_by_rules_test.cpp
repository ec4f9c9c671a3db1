// The table rules that read the player's record (the treasure bowl's pot, the warriors owned), over the
// fixture tables in tests/fixtures/data and a fresh record of the test's own.
#include <gtest/gtest.h>

#include "game/data/role_rule.h"
#include "game/data/system_config_rule.h"
#include "game/record/user_data.h"
#include "tests/game/record/record_test_support.h"

using testsupport::LogCapture;
using testsupport::TempDir;

namespace {
class RecordReadByRules : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::useRoots(testsupport::fixtureRoot(), writable_.path()); }
    TempDir writable_;
};

TEST_F(RecordReadByRules, PotIsFullAtExactlyTheCurrentCapacity) {
    LogCapture quiet;
    UserData* u = UserData::getInstance();
    SystemConfigRule* r = SystemConfigRule::getInstance();
    ASSERT_EQ(u->getFinishChapterTimes(), 1);
    EXPECT_EQ(r->getCurrentTreasureBowlGoldCost(), 300);
    EXPECT_EQ(r->getCurrentTreasureBowlWinnings(), 1000);
    u->setPotGold(299);
    EXPECT_FALSE(r->potIsFull());
    u->setPotGold(300);
    EXPECT_TRUE(r->potIsFull());
    u->addFinishChapterTimes(1);
    EXPECT_FALSE(r->potIsFull());  // the next record holds 600
    u->setFinishChapterTimes(50);
    EXPECT_EQ(r->getCurrentTreasureBowlGoldCost(), 900);
}

TEST_F(RecordReadByRules, WarriorsOwned) {
    LogCapture quiet;
    RoleRule* r = RoleRule::getInstance();
    UserData* u = UserData::getInstance();
    EXPECT_EQ(u->getRoles(), "20001_20003");  // a new record owns the free warriors
    EXPECT_TRUE(r->ownRole(20001));
    EXPECT_FALSE(r->ownRole(20002));
    u->setRoles("200011_20003");
    EXPECT_FALSE(r->ownRole(20001));  // its digits only occur inside 200011
    EXPECT_FALSE(r->ownRole(2000));
    EXPECT_TRUE(r->ownRole(20003));
    EXPECT_TRUE(r->ownRole(200011));
}

}  // namespace
