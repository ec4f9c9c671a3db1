// The contact page with its configurable contacts and close button, and the credits roll that ignores touches
// and closes itself after 18 seconds.
#include <gtest/gtest.h>

#include "engine/services/settings_store.h"
#include "game/screens/contact_us.h"
#include "game/screens/contact_us_facade.h"
#include "game/screens/producer.h"
#include "tests/game/screens/screens_test_support.h"

using engine::SettingsStore;
using engine::Vec2;

namespace {

class ContactAndCreditsTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        SettingsStore::getInstance()->clear();
    }
};

TEST_F(ContactAndCreditsTest, ContactTextUsesTheStoredContactsOrTheShippedOnes) {
    const std::string thanks = "您的每一个意见，我们都会认真去对待！谢谢您的支持！\n";
    EXPECT_EQ(ContactUs::getContactText(),
              thanks + "客服qq群：" + ContactUs::kDefaultGroup + "\n客服邮箱：" + ContactUs::kDefaultMail);
    SettingsStore::getInstance()->setString(ContactUs::kGroupKey, "123456");
    SettingsStore::getInstance()->setString(ContactUs::kMailKey, "help@example.org");
    EXPECT_EQ(ContactUs::getContactText(), thanks + "客服qq群：123456\n客服邮箱：help@example.org");
}

TEST_F(ContactAndCreditsTest, ContactPageWrapsInItsBoxAndClosesByItsButton) {
    ContactUsFacade::getInstance()->open();
    director()->step(kFrame);
    ASSERT_EQ(overlays<ContactUs>().size(), 1u);
    ContactUs* page = overlays<ContactUs>().front();
    EXPECT_EQ(page->getTextLabel()->getContentSize(), engine::Size(340, 160));
    // Touches beside the button are swallowed by the modal page.
    tap({5, 5});
    EXPECT_EQ(overlays<ContactUs>().size(), 1u);
    tap(centreOf(page->getCloseButton()));
    director()->step(kFrame);
    EXPECT_TRUE(overlays<ContactUs>().empty());
}

TEST_F(ContactAndCreditsTest, CreditsRollEighteenSecondsIgnoringTouches) {
    auto producer = Producer::create();
    ASSERT_NE(producer, nullptr);
    scene->addChild(producer, 5);
    director()->step(kFrame);
    const float startY = producer->getCredits()->getPositionY();
    EXPECT_NEAR(startY, Producer::kStartY, 5);

    tap({568, 320});
    run(Producer::kRollSeconds / 2);
    ASSERT_EQ(overlays<Producer>().size(), 1u);
    EXPECT_NEAR(producer->getCredits()->getPositionY(), Producer::kStartY + Producer::kRollDistance / 2, 20);
    run(Producer::kRollSeconds / 2 - 0.5f);
    EXPECT_EQ(overlays<Producer>().size(), 1u);
    run(1);
    EXPECT_TRUE(overlays<Producer>().empty());
}

}  // namespace
