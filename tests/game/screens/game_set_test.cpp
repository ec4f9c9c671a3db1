// The settings panel: the sliders write the store and the volume at once and come back after a restart, the
// round buttons in and out of a fight, the fight paused while the panel, the credits or the encyclopedia are
// up and resumed when the panel closes, and the tutorial from battlefield selection.
#include <gtest/gtest.h>

#include "engine/core/scheduler.h"
#include "engine/services/settings_store.h"
#include "game/guide/guide_manager.h"
#include "game/record/user_data.h"
#include "game/screens/contact_us.h"
#include "game/screens/game_set.h"
#include "game/screens/game_set_facade.h"
#include "game/screens/help.h"
#include "game/screens/producer.h"
#include "game/ui/key_focus.h"
#include "tests/game/fight/fight_scene_test_support.h"

using engine::SettingsStore;
using engine::Vec2;

namespace {

class GameSetTest : public FightSceneTest {
  protected:
    void SetUp() override {
        FightSceneTest::SetUp();
        SettingsStore::getInstance()->clear();
        SettingsStore::getInstance()->load(temp.path());
        // A plain scene stands for battlefield selection until a test opens a fight.
        director()->runWithScene(engine::Scene::create());
        director()->step(0);
    }

    static GameSet* openPanel(bool inFight) {
        GameSetFacade::getInstance()->openGameSet(inFight);
        director()->step(kFrame);
        return GameSetFacade::getInstance()->getGameSet();
    }
    static void press(const engine::Node* node) {
        const Vec2 p = centreOf(node);
        director()->getTouchDispatcher()->touchBegan(0, p);
        director()->getTouchDispatcher()->touchEnded(0, p);
        director()->step(kFrame);
    }
    // Drags a slider's thumb from its middle to the given fraction of its width.
    static void drag(engine::Slider* slider, float fraction) {
        const engine::Size s = slider->getContentSize();
        const Vec2 from = slider->convertToWorldSpace({s.width / 2, s.height / 2});
        const Vec2 to = slider->convertToWorldSpace({s.width * fraction, s.height / 2});
        director()->getTouchDispatcher()->touchBegan(0, from);
        director()->getTouchDispatcher()->touchMoved(0, to);
        director()->getTouchDispatcher()->touchEnded(0, to);
    }
    static bool fightPaused() { return director()->getScheduler()->isTargetPaused(fight()); }
};

// The tab turns the volume page into the gold account, as the record books it now, and back.
TEST_F(GameSetTest, TheTabShowsTheGoldAccountInPlaceOfTheVolumes) {
    UserData* u = UserData::getInstance();
    GameSet* panel = openPanel(false);
    ASSERT_NE(panel->getAccountButton(), nullptr);
    EXPECT_FALSE(panel->isShowingAccount());
    u->costCurrentMoney(120, GoldFlow::strikes);
    u->costCurrentMoney(30, GoldFlow::blows);
    u->addCurrentMoney(135, GoldFlow::falls);
    u->addCurrentMoney(100, GoldFlow::onlineReward);
    press(panel->getAccountButton());
    ASSERT_TRUE(panel->isShowingAccount());
    EXPECT_FALSE(panel->getMusicSlider()->isVisible());
    EXPECT_FALSE(panel->getSoundSlider()->isVisible());
    const std::vector<std::string> want = {"120",  "30", "0",   "150", "135", "0", "135",
                                           "0.90", "0",  "100", "0",   "0",   "0", "100"};
    EXPECT_EQ(panel->getAccountPage()->valueTexts(), want);
    press(panel->getAccountButton());
    EXPECT_FALSE(panel->isShowingAccount());
    EXPECT_TRUE(panel->getMusicSlider()->isVisible());
}

TEST_F(GameSetTest, SlidersStartInTheMiddleWriteAtOnceAndSurviveARestart) {
    GameSet* panel = openPanel(false);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->getMusicSlider()->getValue(), 0.5f);
    EXPECT_FLOAT_EQ(panel->getSoundSlider()->getValue(), 0.5f);

    drag(panel->getMusicSlider(), 0.9f);
    const float music = panel->getMusicSlider()->getValue();
    EXPECT_GT(music, 0.7f);
    EXPECT_FLOAT_EQ(SettingsStore::getInstance()->getFloat(GameSet::kMusicKey), music);
    EXPECT_FLOAT_EQ(audio->getMusicVolume(), music) << "heard while the finger moves";
    drag(panel->getSoundSlider(), 0.1f);
    const float sound = panel->getSoundSlider()->getValue();
    EXPECT_LT(sound, 0.3f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), sound);

    press(panel->getCloseButton());
    EXPECT_EQ(GameSetFacade::getInstance()->getGameSet(), nullptr);
    // A restart reads the store back from the disk.
    SettingsStore::getInstance()->clear();
    SettingsStore::getInstance()->load(temp.path());
    panel = openPanel(false);
    EXPECT_FLOAT_EQ(panel->getMusicSlider()->getValue(), music);
    EXPECT_FLOAT_EQ(panel->getSoundSlider()->getValue(), sound);
}

TEST_F(GameSetTest, ASliderDraggedToAnEndOfItsTrackIsSilentOrFull) {
    GameSet* panel = openPanel(false);
    ASSERT_NE(panel, nullptr);
    // Near the ends of the track, where the thumb already stands against the end.
    struct Case {
        float fraction;
        float volume;
    } cases[] = {{0.03f, 0}, {0, 0}, {-0.2f, 0}, {0.97f, 1}, {1, 1}, {1.2f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        drag(panel->getMusicSlider(), c.fraction);
        drag(panel->getSoundSlider(), c.fraction);
        EXPECT_EQ(audio->getMusicVolume(), c.volume);
        EXPECT_EQ(audio->getEffectsVolume(), c.volume);
        EXPECT_EQ(SettingsStore::getInstance()->getFloat(GameSet::kMusicKey), c.volume);
        EXPECT_EQ(SettingsStore::getInstance()->getFloat(GameSet::kSoundKey), c.volume);
    }
}

TEST_F(GameSetTest, RoundButtonsInAndOutOfAFight) {
    struct Case {
        bool inFight;
        std::vector<float> xs;  // tutorial, [encyclopedia,] contact, credits
    };
    for (const Case& c : {Case{false, {80, 230, 380}}, Case{true, {80, 180, 280, 380}}}) {
        SCOPED_TRACE(c.inFight);
        GameSet* panel = openPanel(c.inFight);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getWikiButton() != nullptr, c.inFight);
        std::vector<engine::Button*> buttons{panel->getGuideButton(), panel->getContactButton(),
                                             panel->getProducerButton()};
        if (c.inFight) buttons.insert(buttons.begin() + 1, panel->getWikiButton());
        for (size_t i = 0; i < buttons.size(); ++i) EXPECT_FLOAT_EQ(buttons[i]->getPositionX(), c.xs[i]);
        GameSetFacade::getInstance()->closeGameSet();
    }
}

TEST_F(GameSetTest, PanelPausesTheFightCreditsAndEncyclopediaKeepItPaused) {
    open();
    ASSERT_TRUE(fight()->getIsFighting());
    GameSet* panel = openPanel(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(fightPaused());

    press(panel->getProducerButton());
    ASSERT_EQ(overlays<Producer>().size(), 1u);
    EXPECT_TRUE(fightPaused());
    // The credits swallow touches: the panel's close button underneath does nothing.
    press(panel->getCloseButton());
    EXPECT_NE(GameSetFacade::getInstance()->getGameSet(), nullptr);
    run(Producer::kRollSeconds + 0.5f);
    EXPECT_TRUE(overlays<Producer>().empty()) << "the credits close themselves";
    EXPECT_TRUE(fightPaused());

    press(panel->getWikiButton());
    ASSERT_EQ(overlays<Help>().size(), 1u);
    EXPECT_TRUE(fightPaused());
    press(overlays<Help>().front()->getBackButton());
    EXPECT_TRUE(overlays<Help>().empty());
    EXPECT_TRUE(fightPaused());

    press(panel->getContactButton());
    EXPECT_EQ(GameSetFacade::getInstance()->getGameSet(), nullptr);
    EXPECT_EQ(overlays<ContactUs>().size(), 1u);
    EXPECT_FALSE(fightPaused()) << "the contact button closes the panel first";
}

TEST_F(GameSetTest, CloseButtonResumesTheFight) {
    open();
    GameSet* panel = openPanel(true);
    ASSERT_TRUE(fightPaused());
    press(panel->getCloseButton());
    EXPECT_FALSE(fightPaused());
    EXPECT_TRUE(overlays<GameSet>().empty());
}

TEST_F(GameSetTest, TutorialButtonOutsideAFightOpensTheTutorialBattlefield) {
    GameSet* panel = openPanel(false);
    press(panel->getGuideButton());
    director()->step(0);
    EXPECT_TRUE(GuideManager::getInstance()->getIsGuiding());
    EXPECT_EQ(user()->getCurrentSceneId(), kGuideBattlefield);
    ASSERT_NE(scene(), nullptr) << "the fight scene is running";
    EXPECT_EQ(user()->getCurrentMoney(), 500);
}

}  // namespace

TEST_F(GameSetTest, ByKeyboardTabReachesASliderThatLeftAndRightMoveAndEscCloses) {
    KeyFocusManager::getInstance()->install();
    auto key = [](engine::Key k) {
        engine::InputEvent ev;
        ev.key = k;
        director()->getInputDispatcher()->dispatch(ev);
    };
    GameSet* panel = openPanel(false);
    ASSERT_NE(panel, nullptr);
    key(engine::Key::Tab);  // shows the focus on the close button
    while (KeyFocusManager::getInstance()->top()->getFocused() != panel->getMusicSlider())
        key(engine::Key::Tab);
    key(engine::Key::Right);
    key(engine::Key::Right);
    key(engine::Key::Left);
    EXPECT_NEAR(panel->getMusicSlider()->getValue(), 0.6f, 1e-4);
    EXPECT_NEAR(SettingsStore::getInstance()->getFloat(GameSet::kMusicKey), 0.6f, 1e-4);
    EXPECT_NEAR(audio->getMusicVolume(), 0.6f, 1e-4);
    key(engine::Key::Escape);
    EXPECT_EQ(GameSetFacade::getInstance()->getGameSet(), nullptr);
}
