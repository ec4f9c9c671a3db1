// Every screen and pop-up of the game, in windows of 800x450, 1136x640, 1280x800 and 1920x1080, drawn by the
// offscreen backend and read as a player would: no text may be cut by the window or reach past its plate,
// overlap a widget it does not belong to, or read at less than 4.5:1 against what rims its glyphs (3:1 for
// text of 24 points or more). One test per screen and window, so ctest spreads them over the cores. Each
// screen is also written to build/layout/<screen>-<window>.png for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/backends/sdl/offscreen_renderer.h"
#include "engine/core/layer.h"
#include "engine/resources/sprite_frame_cache.h"
#include "engine/resources/texture_cache.h"
#include "engine/widgets/label.h"
#include "game/app/app_delegate.h"
#include "game/data/asset_manifest.h"
#include "game/data/notification_names.h"
#include "game/data/system_config_rule.h"
#include "game/fight/boss_lottery.h"
#include "game/fight/boss_lottery_facade.h"
#include "game/fight/boss_lottery_notice.h"
#include "game/fight/combo_manager.h"
#include "game/fight/fight_ui.h"
#include "game/fight/gain_gold_facade.h"
#include "game/fight/gold_pot_facade.h"
#include "game/fight/level_up_facade.h"
#include "game/fight/money_layer_manager.h"
#include "game/fight/new_chapter_open_manager.h"
#include "game/fight/online_reward.h"
#include "game/fight/set_bar.h"
#include "game/fight/task_facade.h"
#include "game/guide/guide_manager.h"
#include "game/screens/chapter.h"
#include "game/screens/chapter_facade.h"
#include "game/screens/contact_us_facade.h"
#include "game/screens/create_character.h"
#include "game/screens/create_character_facade.h"
#include "game/screens/game_set.h"
#include "game/screens/game_set_facade.h"
#include "game/screens/help_facade.h"
#include "game/screens/loading_scene_facade.h"
#include "game/screens/login_reward_facade.h"
#include "game/screens/producer.h"
#include "game/screens/screens_for_fight.h"
#include "game/screens/single_character.h"
#include "game/ui/button_utils.h"
#include "game/ui/child_z_order.h"
#include "game/ui/message_box_facade.h"
#include "game/ui/notice_box_facade.h"
#include "game/ui/notice_manager.h"
#include "game/ui/scene_manager.h"
#include "game/ui/text_style.h"
#include "game/ui/tips_manager.h"
#include "tests/game/fight/fight_scene_test_support.h"
#include "tests/game/layout/layout_probe_support.h"

namespace {

// One window size in pixels. The same pair sets the director's frame, sizes the offscreen renderer
// and ends the test's name, so two equal entries in kWindows would give two tests one name, which
// gtest rejects.
struct Window {
    int width, height;
};
// Three of the sizes are about 16:9 (1136 / 640 = 1.775); 1280x800 is the only one of another
// shape, at 1.6. Each size added here adds one test for every entry of screens().
const Window kWindows[] = {{800, 450}, {1136, 640}, {1280, 800}, {1920, 1080}};

}  // namespace

// Declared ahead because Screen's function takes the fixture by reference before the fixture is
// defined.
class LayoutCheck;
// One screen to check and the function that brings it up. The name becomes part of a gtest name
// and of a file name, so it may hold only letters, digits and underscores and must differ from the
// other names.
struct Screen {
    const char* name;
    std::function<void(LayoutCheck&)> show;
    bool pictureOnly = false;  // a screen of pictures alone (the loading screen)
};

// The fixture under both the per-screen tests and the check's own test. The using-declarations
// make the base fixture's helpers public, because the show functions in screens() are lambdas
// outside the class and reach them through a LayoutCheck&.
class LayoutCheck : public FightSceneTest {
  public:
    using FightSceneTest::centreOf;
    using FightSceneTest::fight;
    using FightSceneTest::run;
    using FightSceneTest::tap;
    using FightSceneTest::user;

    // Zone and clock are both fixed so that whatever a screen derives from local time comes out
    // the same on every machine and every run. tzset makes the C library take up the new TZ value.
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        FightSceneTest::SetUp();
        ScreensForFight::install();
        clock->set({1767268800, 0});  // Thursday 2026-01-01 12:00 UTC: the warrior screen in daylight
    }

    // Must run before a screen is opened, so that the screen is laid out for this window. The
    // design resolution is chosen from the frame; when chooseDesignResolution gives no value, the
    // frame's own size serves, one unit to a pixel.
    void useWindow(Window w) {
        const engine::Size frame(static_cast<float>(w.width), static_cast<float>(w.height));
        director()->setFrameSize(frame);
        director()->setDesignResolutionSize(AppDelegate::chooseDesignResolution(frame).value_or(frame));
    }

    static engine::Size win() { return director()->getWinSize(); }

    // Battlefield selection as a returning player sees it: no tutorial question, no reward due.
    void openChapter(int index = 0) {
        // The record and the selected index are filled in before the scene opens, so that it
        // starts from them instead of being changed afterwards.
        user()->addLoginCount(1);
        user()->setCurrentRoleId(kWarrior);  // chosen on warrior selection, which this skips
        // Taken from the fixture's clock, not the system's: the reward has to look collected at
        // the fixed date the game sees.
        user()->setLastReceiveLoginRewardTime(clock->now().milliseconds());
        ChapterFacade::getInstance()->setLastSelectedIndex(index);
        ChapterFacade::getInstance()->openChapterScene();
        run(0.5f);
    }
    // A fight on the first battlefield with its field emptied, so only the HUD and the overlays show.
    FightUI* openFight(int gold = 1000) {
        open(gold);
        run(0.2f);
        // Emptied only after the first frames have run, so that soldiers those frames put on the
        // field go as well.
        clearField();
        for (const auto& child : scene()->getChildren())
            if (auto* ui = dynamic_cast<FightUI*>(child.get())) return ui;
        // ASSERT and FAIL need a function that returns void, so the failure is added without
        // leaving and null goes back. Callers that use the HUD assert that it isn't null; for the
        // rest the test is marked as failed all the same.
        ADD_FAILURE() << "no HUD";
        return nullptr;
    }
    // The tutorial on its battlefield, moved on to the step (its bubble and finger shown).
    void openTutorialAt(GuideStep step) {
        // Set before the fight opens, because the fight starts as a tutorial only when it finds
        // the flag on. The steps are then moved on with goToNext, without the player's actions
        // that would normally end them.
        GuideManager::getInstance()->setIsGuiding(true);
        open(500);
        run(0.2f);
        clearField();
        while (GuideManager::getInstance()->getCurrentStep() < step) GuideManager::getInstance()->goToNext();
        // A frame of zero length lets the HUD show the new step while no game time passes.
        director()->step(0);
    }
};

namespace {

// The list is built while gtest registers the tests, before any SetUp, so an entry may only store
// its name and function; work on the engine belongs inside the lambda. An ASSERT in a lambda
// leaves just that lambda, and the test body then looks at HasFatalFailure. The run at the end of
// an entry gives the screen time to appear and settle.
std::vector<Screen> screens() {
    using L = LayoutCheck;
    return {
        {"warrior_selection",
         [](L& t) {
             CreateCharacterFacade::getInstance()->openCreateCharacterScene();
             t.run(1.5f);
         }},
        {"warrior_selection_second_card",
         [](L& t) {
             CreateCharacterFacade::getInstance()->openCreateCharacterScene();
             t.run(0.2f);
             CreateCharacter* layer = CreateCharacterFacade::getInstance()->getLayer();
             ASSERT_NE(layer, nullptr);
             // Index 1 is the second card. The scene has already run for 0.2 s, so the cards exist
             // and stand where centreOf measures them.
             t.tap(t.centreOf(layer->getCards().at(1).get()) + engine::Vec2(0, 40));
             t.run(1.5f);
         }},
        {"battlefield_selection", [](L& t) { t.openChapter(0); }},
        {"battlefield_selection_locked", [](L& t) { t.openChapter(1); }},
        {"battlefield_selection_locked_start",
         [](L& t) {
             t.openChapter(1);
             Chapter* chapter = ChapterFacade::getInstance()->getLayer();
             ASSERT_NE(chapter, nullptr);
             t.tap(t.centreOf(chapter->getStartButton()));
             t.run(0.3f);
         }},
        {"login_reward",
         [](L& t) {
             t.openChapter(0);
             // Set between opening the scene and opening the panel, so that the panel is built
             // with the count at 3.
             t.user()->setContinuousDay(3);
             LoginRewardFacade::getInstance()->open();
             t.run(0.5f);
         }},
        {"settings",
         [](L& t) {
             t.openChapter(0);
             GameSetFacade::getInstance()->openGameSet(false);
             t.run(0.3f);
         }},
        {"settings_account",
         [](L& t) {
             t.openChapter(0);
             GameSetFacade::getInstance()->openGameSet(false);
             t.run(0.3f);
             ASSERT_NE(GameSetFacade::getInstance()->getGameSet(), nullptr);
             GameSetFacade::getInstance()->getGameSet()->showAccount(true);
             t.run(0.1f);
         }},
        {"settings_in_fight",
         [](L& t) {
             t.openFight();
             GameSetFacade::getInstance()->openGameSet(true);
             t.run(0.3f);
         }},
        {"encyclopedia",
         [](L& t) {
             t.openChapter(0);
             HelpFacade::getInstance()->open(40001);
             t.run(0.5f);
         }},
        {"contact",
         [](L& t) {
             t.openChapter(0);
             ContactUsFacade::getInstance()->open();
             t.run(0.5f);
         }},
        {"credits",
         [](L& t) {
             t.openChapter(0);
             SceneManager::getInstance()->addToCurrentScene(Producer::create(), Child_help);
             t.run(3.0f);
         }},
        {"message_box",
         [](L& t) {
             t.openChapter(0);
             // The selectors stay empty because no button is tapped here; only the look of the box
             // matters.
             MessageBoxFacade::getInstance()->showMessageBox("您第一次进入游戏，是否进入新手教程？",
                                                             BoxSelector(), "进入", "取消", BoxSelector());
             t.run(0.5f);
         }},
        {"notice_box",
         [](L& t) {
             t.openChapter(0);
             NoticeBoxFacade::getInstance()->showNoticeBox("元宝不足", BoxSelector(), "确定");
             t.run(0.5f);
         }},
        {"loading",
         [](L& t) {
             t.user()->setCurrentSceneId(40001);
             LoadingSceneFacade::getInstance()->openLoadingScene();
             t.run(0.3f);
         },
         true},
        {"fight_hud",
         [](L& t) {
             FightUI* ui = t.openFight(1000);
             ASSERT_NE(ui, nullptr);
             t.tap(t.centreOf(ui->getSetBar()->getToggleButton()));
             t.run(0.5f);
         }},
        {"fight_hud_full_bowl_and_chest_counting",
         [](L& t) {
             FightUI* ui = t.openFight(12345);
             ASSERT_NE(ui, nullptr);
             // Gold equal to the whole cost fills the bowl. The record alone doesn't redraw the
             // HUD, so the notification follows the change.
             t.user()->setPotGold(SystemConfigRule::getInstance()->getCurrentTreasureBowlGoldCost());
             engine::NotificationCenter::getInstance()->post(notification::kUpdatePot);
             t.tap(t.centreOf(ui->getOnlineReward()->getFrame()));
             t.run(2.0f);
         }},
        {"fight_task_panel",
         [](L& t) {
             t.openFight();
             TaskFacade::getInstance()->taskHandler();
             t.run(1.0f);
         }},
        {"fight_combo_and_coins",
         [](L& t) {
             t.openFight();
             // No frame is stepped between these calls, so the three combos, the deduction and the
             // coins all start together, and the short run catches them still on screen.
             for (int i = 1; i <= 3; ++i) ComboManager::getInstance()->showCombo(i);
             MoneyLayerManager::getInstance()->createReduceMoney(20);
             MoneyLayerManager::getInstance()->showMoney({100, -100}, 60);
             t.run(0.15f);
         }},
        {"fight_blow_loss",
         [](L& t) {
             t.openFight();
             // As a soldier's blow shows it: at the warrior and by the counter, which flinches.
             MoneyLayerManager::getInstance()->createReduceMoney(2);
             MoneyLayerManager::getInstance()->showLossAt(t.fight()->getRole()->getPosition(), 2);
             t.run(0.3f);
         }},
        {"fight_online_reward_claimed",
         [](L& t) {
             FightUI* ui = t.openFight();
             ASSERT_NE(ui, nullptr);
             // Only a ready chest can be claimed, so this stops the entry before it shows a chest
             // that was never claimed.
             ASSERT_TRUE(ui->getOnlineReward()->isReady());
             t.tap(t.centreOf(ui->getOnlineReward()->getFrame()));
             t.run(0.6f);
         }},
        {"fight_tips",
         [](L& t) {
             FightUI* ui = t.openFight();
             ASSERT_NE(ui, nullptr);
             TipsManager::getInstance()->showTips("聚宝盆存满时，击杀本场景所有将领就能得到奖励",
                                                  t.centreOf(ui->getPot()));
             t.run(0.5f);
         }},
        {"fight_banner",
         [](L& t) {
             t.openFight();
             // Half the director's window width, read when the lambda runs, centres the banner in
             // each of the windows.
             NoticeManager::getInstance()->showNotice({L::win().width / 2, 500}, 3.0f,
                                                      assets::kBossNoticeImage, assets::kCommonFont,
                                                      "征战部队出现", {-50, -6});
             t.run(0.5f);
         }},
        {"lottery",
         [](L& t) {
             t.openFight();
             BossLotteryFacade::getInstance()->open();
             t.run(0.3f);
         }},
        {"lottery_result",
         [](L& t) {
             t.openFight();
             BossLotteryFacade::getInstance()->open();
             t.run(0.3f);
             // The wheel is looked up by type among the scene's children, then spun by a tap on
             // its button like a player's.
             for (const auto& child : engine::Director::getInstance()->getRunningScene()->sortedChildren()) {
                 if (auto* wheel = dynamic_cast<BossLottery*>(child.get()))
                     t.tap(t.centreOf(wheel->getSpinButton()));
             }
             // The whole spin plus 0.6 s, so that the wheel has stopped and the result has had
             // time to show.
             t.run(BossLottery::kSpinSeconds + 0.6f);
         }},
        {"lottery_notice",
         [](L& t) {
             t.openFight();
             SceneManager::getInstance()->addToCurrentScene(BossLotteryNotice::create(10), Child_popup);
             t.run(0.6f);
         }},
        {"big_win",
         [](L& t) {
             t.openFight();
             GainGoldFacade::getInstance()->showGainGold(880);
             t.run(0.6f);
         }},
        {"treasure_bowl_payout",
         [](L& t) {
             t.openFight();
             GoldPotFacade::getInstance()->showGoldPot();
             t.run(0.6f);
         }},
        {"level_up",
         [](L& t) {
             t.openFight();
             LevelUpFacade::getInstance()->showLevelUp(3);
             t.run(0.6f);
         }},
        {"new_battlefield",
         [](L& t) {
             t.openFight();
             NewChapterOpenManager::getInstance()->showNewChapterOpen(40002);
             t.run(0.5f);
         }},
        {"tutorial_move", [](L& t) { t.openTutorialAt(GuideStep_move); }},
        {"tutorial_strike", [](L& t) { t.openTutorialAt(GuideStep_strike); }},
        {"tutorial_gold", [](L& t) { t.openTutorialAt(GuideStep_gold); }},
        {"tutorial_skill_release", [](L& t) { t.openTutorialAt(GuideStep_skillRelease); }},
        {"tutorial_online_reward", [](L& t) { t.openTutorialAt(GuideStep_onlineReward); }},
        {"tutorial_settings_bar", [](L& t) { t.openTutorialAt(GuideStep_settingsBar); }},
    };
}

// The screen is held by value, since the vector screens() returns is gone once the cases are
// built.
struct Case {
    Window window;
    Screen screen;
};

// gtest finds this through the namespace of Case and prints, say, "lottery in 800x450" for a
// failed test; without it the parameter would appear as raw bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.screen.name << " in " << c.window.width << "x" << c.window.height;
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const Screen& s : screens())
        for (Window w : kWindows) all.push_back({w, s});
    return all;
}

// Gives, for example, "settings_account_1280x800". The test and its picture share this name, so a
// failure leads straight to its file.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.screen.name) + "_" + std::to_string(info.param.window.width) + "x" +
           std::to_string(info.param.window.height);
}

}  // namespace

// The parameter is added here and not in LayoutCheck, so that the plain TEST_F below can use that
// fixture without one.
class LayoutCheckTest : public LayoutCheck, public ::testing::WithParamInterface<Case> {};

TEST_P(LayoutCheckTest, EveryTextReadsInsideItsPlateAndTheWindow) {
    const Case& c = GetParam();
    useWindow(c.window);
    c.screen.show(*this);
    // A fatal assertion inside show returns only from the lambda; without this line the test would
    // go on to check a half-built screen.
    if (HasFatalFailure()) return;
    // Bitmap-font pages come from the texture loader; the player's screens have theirs decoded before they
    // show (the launch and fight preloads), so the check waits for them too rather than race the loader.
    engine::TextureCache::getInstance()->waitForLoads();
    // Lets the scene take up the loaded pages without moving any animation on.
    director()->step(0);
    engine::OffscreenRenderer offscreen(c.window.width, c.window.height);
    ASSERT_TRUE(offscreen.ok());
    // The director now points at a local object. Up to the setRenderer(nullptr) below, use only
    // EXPECT: an ASSERT that returned early would leave the director with a dangling pointer.
    director()->setRenderer(&offscreen);
    size_t texts = 0;
    for (const layout::Drawn& d : layout::gather(director()->getRunningScene()))
        texts += d.kind == layout::Drawn::Kind::Text;
    // Compares two booleans, so it fails both ways: a screen with no text that isn't marked
    // pictureOnly probably failed to open, and a marked one with text has outgrown its mark.
    EXPECT_EQ(texts == 0, c.screen.pictureOnly) << texts << " texts to check";
    // Kept until the end of the test instead of being asserted here, so that a faulty screen still
    // gets its picture written.
    const std::vector<std::string> found = layout::faults(director()->getRunningScene(), offscreen);
    // Drawn afresh after the check, so the saved picture doesn't depend on what the check left in
    // the renderer.
    director()->drawScene();
    const std::filesystem::path pictures = std::filesystem::path(TESSARIND_BINARY_DIR) / "layout";
    std::filesystem::create_directories(pictures);
    // The 0 is the parameter's index, which caseName doesn't read.
    const std::string picture = (pictures / (caseName({c, 0}) + ".png")).string();
    offscreen.savePng(picture);
    director()->setRenderer(nullptr);
    std::string report;
    for (const std::string& f : found) report += "\n  " + f;
    EXPECT_TRUE(found.empty()) << found.size() << " fault(s) on " << picture << ":" << report;
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutCheckTest, ::testing::ValuesIn(cases()), caseName);

// The check itself, on a screen built to be wrong in each way it looks for, and the same screen put right.
TEST_F(LayoutCheck, FindsEveryKindOfFaultAndPassesTheScreenPutRight) {
    useWindow({1136, 640});
    auto screen = engine::Scene::create();
    director()->replaceScene(screen);
    // A frame of zero length lets the director switch to the new scene before it is filled.
    director()->step(0);
    auto layer = engine::Layer::create();
    screen->addChild(layer);
    // The sheet must be loaded first: the plate and the button look up their frame by name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(assets::kCommonSheet.plist);
    // A plate too narrow for its text, in ink on a dark plate, beside a button it runs into.
    auto plate = engine::Sprite::createWithSpriteFrameName("common_redBtn_1.png");
    plate->setPosition(300, 300);
    layer->addChild(plate);
    auto text = engine::Label::create("领取奖励领取奖励", "", 24);
    // At 24 points the text is held to the looser 3:1, and this dark ink on the plate misses even
    // that.
    text->setColor({40, 8, 8});
    text->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
    plate->addChild(text);
    auto button = ButtonUtils::getInstance()->createButton("common_redBtn_1.png", {140, 50}, "", 22,
                                                           engine::colors::white);
    // Eight characters of about 24 units centred on x = 300 reach to about 396, while the button,
    // 140 wide around 430, begins at 360: the two overlap by some 36 units.
    button->setPosition(430, 300);
    layer->addChild(button);
    // And a text half out of the window.
    auto cut = engine::Label::create("关闭", "", 24);
    // Two characters are about 48 units wide, so centred on x = 2 the text starts near -22,
    // outside the window.
    cut->setPosition(2, 100);
    layer->addChild(cut);

    engine::OffscreenRenderer offscreen(1136, 640);
    ASSERT_TRUE(offscreen.ok());
    director()->setRenderer(&offscreen);
    // True if any report contains the wording; an empty list gives false.
    auto has = [](const std::vector<std::string>& found, const std::string& what) {
        for (const std::string& f : found)
            if (f.find(what) != std::string::npos) return true;
        return false;
    };
    std::vector<std::string> found = layout::faults(screen.get(), offscreen);
    EXPECT_TRUE(has(found, "\"领取奖励领取奖励\" at")) << "the text's faults are named";
    EXPECT_TRUE(has(found, "reaches past its plate"));
    EXPECT_TRUE(has(found, "overlaps the widget Button"));
    EXPECT_TRUE(has(found, "against its rim"));
    EXPECT_TRUE(has(found, "\"关闭\"") && has(found, "cut by the window's edge"));

    // Short, light with an ink rim, clear of the button and inside the window: nothing to report.
    text->setString("领取");
    text->setColor(engine::colors::white);
    TextStyle::lightText(*text);
    // The shortened text now ends near x = 324 and the button begins at 530, so they no longer
    // meet.
    button->setPosition(600, 300);
    cut->setPosition(100, 100);
    TextStyle::lightText(*cut);
    // The same nodes and renderer are measured again, which shows that the faults came from the
    // values changed above and that the check stays quiet on a good screen.
    found = layout::faults(screen.get(), offscreen);
    director()->setRenderer(nullptr);
    std::string report;
    for (const std::string& f : found) report += "\n  " + f;
    EXPECT_TRUE(found.empty()) << report;
}
