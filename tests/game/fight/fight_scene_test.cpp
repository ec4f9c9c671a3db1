// The fight map layer: entering and leaving the fight, depth order, the gold hand-out, the map shake, the
// skill effects, the anger particle and the direct opening used by the command line.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/notification_names.h"
#include "game/data/scene_rule.h"
#include "game/data/skill_id.h"
#include "game/fight/boss_avatar_facade.h"
#include "game/ui/notice_manager.h"
#include "tests/game/fight/fight_scene_test_support.h"

namespace {

// The sprite batches and plain sprites an effect left in the map node, besides the fight's own nodes.
std::vector<engine::Node*> effectsIn(const FightScene* fight) {
    // Gathers raw pointers owned by the map node, so they are good only until the effects remove
    // themselves. An empty result means nothing is left playing.
    std::vector<engine::Node*> found;
    for (const auto& child : fight->getMapNode()->getChildren()) {
        const std::string type = child->typeName();
        // The map picture is a plain sprite too, so it is told apart by its pointer. A batch
        // counts once, however many hits it holds.
        if (type == "SpriteBatch" || (type == "Sprite" && child.get() != fight->getMapPicture())) {
            found.push_back(child.get());
        }
    }
    return found;
}

}  // namespace

// Follows one fight through the shared facades: opening fills them with the scene, the warrior and
// the boss strip, and replacing the scene has to empty them again.
TEST_F(FightSceneTest, EnteringStartsTheFightAndLeavingEndsIt) {
    FightScene* fight_ = open();
    ASSERT_NE(fight_, nullptr);
    EXPECT_TRUE(fight()->getIsFighting());
    EXPECT_EQ(FightSceneFacade::getInstance()->getRole(), fight_->getRole());
    EXPECT_EQ(fight_->getRole()->getPosition(), engine::Vec2(0, -170));
    EXPECT_EQ(fight_->getPosition(), engine::Vec2(568, 320));
    EXPECT_EQ(fight_->getMapPicture()->getPosition(), engine::Vec2(0, 20));
    EXPECT_FALSE(audio->currentMusic().empty()) << "the fight's music";
    ASSERT_NE(BossAvatarFacade::getInstance()->getStrip(), nullptr);
    EXPECT_EQ(BossAvatarFacade::getInstance()->getStrip()->getParent(), fight_);
    run(1);
    ASSERT_FALSE(npcs()->getAllNpc().empty()) << "the opening wave";

    // An empty scene pushes the fight off the stage. The step lets the director make the change
    // before the checks below look at what the leaving fight cleaned up.
    director()->replaceScene(engine::Scene::create());
    director()->step(kFrame);
    EXPECT_FALSE(fight()->getIsFighting());
    EXPECT_TRUE(npcs()->getAllNpc().empty());
    EXPECT_EQ(FightSceneFacade::getInstance()->getFightScene(), nullptr);
    EXPECT_EQ(FightSceneFacade::getInstance()->getRole(), nullptr);
    EXPECT_EQ(BossAvatarFacade::getInstance()->getStrip(), nullptr);
    EXPECT_TRUE(audio->currentMusic().empty() || !audio->isMusicPlaying());
    EXPECT_EQ(user()->getChapterStatus(kBattlefield), fight()->getCurrentBossVector().front())
        << "the awaited general is saved";
}

// Depth follows the height on the map as 320 minus y: -250 gives 570, -10 gives 330, and the
// warrior at -170 gives 490. The frame stepped after placing the soldiers lets the depths catch up
// with their positions.
TEST_F(FightSceneTest, LowerActorsAreDrawnOverHigherOnes) {
    FightScene* fight_ = open();
    clearField();
    NPC* low = placeNpc(10001, {300, -250});
    NPC* high = placeNpc(10001, {-300, -10});
    director()->step(kFrame);
    EXPECT_EQ(low->getZOrder(), 570);
    EXPECT_EQ(high->getZOrder(), 330);
    EXPECT_EQ(fight_->getRole()->getZOrder(), 490);
    const auto& order = fight_->getMapNode()->sortedChildren();
    // Gives a node's index in drawing order. A smaller index is drawn earlier and so lies
    // underneath.
    auto at = [&order](const engine::Node* n) {
        return std::find_if(order.begin(), order.end(), [n](const auto& c) { return c.get() == n; }) -
               order.begin();
    };
    EXPECT_LT(at(high), at(fight_->getRole()));
    EXPECT_LT(at(fight_->getRole()), at(low));
}

// The limit lies between 49 and 50 gold. From 49, ten seconds bring one hand-out of 5, which makes
// 54 and ends the topping up; with 50 it doesn't start at all.
TEST_F(FightSceneTest, LowGoldIsToppedUpEveryTenSeconds) {
    struct Case {
        int gold;
        bool handsel;
    };
    for (const Case c : {Case{49, true}, Case{50, false}}) {
        SCOPED_TRACE(c.gold);
        FightScene* fight_ = open(c.gold);
        // Nothing strikes: the warrior stands, so gold changes only by the hand-out.
        director()->step(kFrame);
        EXPECT_EQ(fight_->isHandselRunning(), c.handsel);
        // Taken before the ten seconds run, so that the comparison after them shows the money
        // rising while the fight's gain stays put.
        const int gain = fight()->getTotleGain();
        run(10);
        if (c.handsel) {
            EXPECT_EQ(user()->getCurrentMoney(), 54);
            EXPECT_EQ(fight()->getTotleGain(), gain) << "a hand-out is no gain of the fight";
            // The fight notices that the gold has passed the limit on a later frame than the
            // payment, so one more frame runs before the flag is read.
            director()->step(kFrame);
            EXPECT_FALSE(fight_->isHandselRunning()) << "54 gold stops it";
            run(10);
            EXPECT_EQ(user()->getCurrentMoney(), 54);
        } else {
            EXPECT_EQ(user()->getCurrentMoney(), 50);
            EXPECT_FALSE(fight_->isHandselRunning());
        }
    }
}

// Five seconds before the pause and five after it make up one full interval, so exactly one
// hand-out of 5 turns 10 gold into 15.
TEST_F(FightSceneTest, HandoutWaitsWhileTheFightIsPaused) {
    open(10);
    director()->step(kFrame);
    run(5);
    fight()->pauseFight();
    // Twenty seconds would be enough for two hand-outs if the timer ran on during the pause.
    run(20);
    EXPECT_EQ(user()->getCurrentMoney(), 10);
    fight()->resumeFight();
    run(5);
    EXPECT_EQ(user()->getCurrentMoney(), 15);
}

// The second shake is posted 0.2 seconds after the first. If it took a displaced map for the
// resting place, the map would end away from the origin.
TEST_F(FightSceneTest, ShakesReturnTheMapToRestEvenWhenTheyOverlap) {
    FightScene* fight_ = open();
    auto* centre = engine::NotificationCenter::getInstance();
    centre->post(notification::kSkillShake);
    run(0.05f);
    EXPECT_NE(fight_->getMapNode()->getPosition(), engine::Vec2(0, 0));
    run(0.15f);
    centre->post(notification::kSkillShake);
    float largest = 0;
    // Sixty frames give the second shake a full second to finish, while the largest swing is
    // recorded on the way.
    for (int i = 0; i < 60; ++i) {
        director()->step(kFrame);
        largest = std::max(largest, std::abs(fight_->getMapNode()->getPositionX()));
        EXPECT_FLOAT_EQ(fight_->getMapNode()->getPositionX(), fight_->getMapNode()->getPositionY());
    }
    // The swing may reach 8 units, with a little room for rounding. Two shakes that added up would
    // go past it.
    EXPECT_LE(largest, 8.01f);
    EXPECT_EQ(fight_->getMapNode()->getPosition(), engine::Vec2(0, 0));
}

// Plays each skill in the same fight, one after another. Every case must therefore end with its
// effects gone, or the next one would count them as its own.
TEST_F(FightSceneTest, SkillHitsArePlacedByTheTableAndRemoveThemselves) {
    struct Case {
        SkillId skill;
        size_t sprites;
        int z;  // 0: the warrior's depth + 1
        engine::Vec2 first;
    };
    // Where a depth is given it belongs to the row that is hit, again 320 minus y: 480 for y -160
    // and 580 for y -260.
    const Case cases[] = {{SkillId::rowSweep, 2, 0, {0, -170}},        {SkillId::areaBlast, 1, 0, {0, -170}},
                          {SkillId::budgetedSweep, 2, 480, {0, -160}}, {SkillId::freeze, 1, 580, {0, -260}},
                          {SkillId::doubleRow, 3, 580, {-100, -100}},  {SkillId::whirlwind, 1, 0, {0, -255}}};
    FightScene* fight_ = open();
    director()->step(kFrame);
    const int warriorZ = fight_->getRole()->getZOrder();
    for (const Case& c : cases) {
        SCOPED_TRACE(tableId(c.skill));
        // Counts all children of the running scene, HUD and older banners included, so only the
        // difference of one after the hit matters.
        const size_t banners = overlays<engine::Node>().size();
        fight_->showSkillHit(tableId(c.skill));
        const auto effects = effectsIn(fight_);
        ASSERT_EQ(effects.size(), c.sprites);
        engine::Node* first = effects.front();
        // The whirlwind's sprite stands in the map node itself, while the other effects hold their
        // hits as children, whose positions are relative to that parent.
        engine::Node* hit = c.skill == SkillId::whirlwind ? first : first->getChildren().front().get();
        EXPECT_EQ(hit->getPosition(), c.first);
        if (c.skill != SkillId::whirlwind) {
            EXPECT_EQ(first->getZOrder(), c.z == 0 ? warriorZ + 1 : c.z);
        }
        EXPECT_EQ(overlays<engine::Node>().size(), banners + 1) << "the name banner";
        // The whirlwind plays for 6 seconds and gets 0.1 more to remove itself; three seconds are
        // enough for the others.
        run(c.skill == SkillId::whirlwind ? 6.1f : 3);
        EXPECT_TRUE(effectsIn(fight_).empty());
    }
}

TEST_F(FightSceneTest, WhirlwindPlaysOpeningLoopAndClosing) {
    FightScene* fight_ = open();
    fight_->showSkillHit(tableId(SkillId::whirlwind));
    auto* whirl = dynamic_cast<engine::Sprite*>(effectsIn(fight_).front());
    ASSERT_NE(whirl, nullptr);
    auto* play = dynamic_cast<engine::FiniteTimeAction*>(whirl->getActionByTag(FightScene::kSkillHitTag));
    ASSERT_NE(play, nullptr);
    // Seventeen opening frames, four rounds of a four-frame loop and seventeen closing frames make
    // 50 frames, or 6 seconds at 0.12 each.
    EXPECT_NEAR(play->getDuration(), (17 + 4 * 4 + 17) * 0.12f, 1e-4);
    // The opening ends at 17 * 0.12 = 2.04 seconds, so 2.1 falls in the first loop frame. The
    // numbers in the names are zero-padded, which lets plain string comparison order them.
    run(2.1f);  // inside the loop: frames 17 … 20
    const std::string name = whirl->displayFrame()->name;
    EXPECT_TRUE(name >= "30006_skill_hit_0017.png" && name <= "30006_skill_hit_0020.png") << name;
    // This reaches 5.6 seconds. The closing began at 33 * 0.12 = 3.96, so 13 of its 17 frames have
    // passed and the numbers have counted down below 10.
    run(3.5f);  // the closing runs the opening backwards
    EXPECT_LT(whirl->displayFrame()->name, std::string("30006_skill_hit_0010.png"));
}

// The gauge sits 240 units in from the right edge as seen from the centre: 1136 / 2 - 240 = 328
// and 960 / 2 - 240 = 240.
TEST_F(FightSceneTest, AngerParticleFliesToTheGaugeOfTheWindowWidth) {
    struct Case {
        float width;
        engine::Vec2 target;
    };
    for (const Case c : {Case{1136, {328, -200}}, Case{960, {240, -200}}}) {
        SCOPED_TRACE(c.width);
        // Each width needs a fight of its own, so the director is cleared and the new size set
        // before the fight is opened.
        director()->reset();
        director()->setDesignResolutionSize({c.width, 640});
        FightScene* fight_ = open();
        clearField();
        NPC* npc = placeNpc(10001, {100, -250});
        fight_->showAngerEffect(npc);
        engine::Node* particle = nullptr;
        for (const auto& child : fight_->getMapNode()->getChildren()) {
            if (std::string(child->typeName()) == "ParticleSystem") particle = child.get();
        }
        ASSERT_NE(particle, nullptr);
        EXPECT_EQ(particle->getZOrder(), FightScene::kAngerZOrder);
        // The particle starts 100 above the soldier's position, at -150 for a soldier at -250.
        EXPECT_EQ(particle->getPosition(), engine::Vec2(100, -150));
        // The flight runs at 600 units a second. For the wide window the way is about 233 units,
        // which takes some 0.39 seconds.
        const float flight = engine::Vec2(100, -150).distance(c.target) / 600;
        run(flight + 0.1f);
        EXPECT_EQ(particle->getPosition(), c.target);
        // The particle rests at the gauge for a moment and is then removed, so from here its
        // pointer is no longer used and the children are searched again.
        run(0.5f);
        for (const auto& child : fight_->getMapNode()->getChildren()) {
            EXPECT_NE(std::string(child->typeName()), "ParticleSystem");
        }
    }
}

TEST_F(FightSceneTest, DirectOpeningChecksItsIds) {
    struct Case {
        int battlefield, warrior;
        bool opens;
        const char* log;
    };
    // The case that opens comes last, because the checks after the loop read the fight it leaves
    // behind. Its warrior id 0 asks for the free warrior instead of failing as an unknown id.
    const Case cases[] = {{12345, kWarrior, false, "no battlefield 12345"},
                          {kBattlefield, 99999, false, "no warrior 99999"},
                          {40003, 0, true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.battlefield);
        logs.clear();
        EXPECT_EQ(FightSceneFacade::getInstance()->openFightDirect(c.battlefield, c.warrior), c.opens);
        if (c.log) {
            EXPECT_EQ(logs.count(c.log), 1u);
        }
    }
    // The opened scene comes on stage with the next step; zero time is enough and moves nothing in
    // the fight.
    director()->step(0);
    ASSERT_NE(scene(), nullptr);
    EXPECT_EQ(user()->getCurrentSceneId(), 40003);
    EXPECT_NE(user()->getCurrentRoleId(), 0) << "the free warrior";
    EXPECT_EQ(fight()->getCurrentRate(), SceneRule::getInstance()->getSceneMagnification(40003));
}
