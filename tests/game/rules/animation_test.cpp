// Frame probing by name and the pop-up scale tweens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/rules/animate_manager.h"
#include "game/rules/animation_utils.h"
#include "tests/game/rules/fight_test_support.h"

namespace {

using AnimationTest = FightTest;

// Frame names are probed as stem_0000.png, stem_0001.png and so on until one is missing. The
// unranged call stops at index 30 at the latest, so 40 registered frames yield 31. A range
// includes both ends: 17 to 20 gives 4 frames, while 9 to 15 on a 12-frame stem meets the gap
// after 0011 and gives 3.
TEST_F(AnimationTest, FramesAreProbedUntilTheFirstGap) {
    battletest::addFrames("probe12", 12);
    battletest::addFrames("probe40", 40);
    struct Case {
        const char* stem;
        int first, last;  // −1: the unranged call
        size_t frames;
        const char* lastName;
    };
    const Case cases[] = {
        {"probe12", -1, -1, 12, "probe12_0011.png"},
        {"probe40", -1, -1, 31, "probe40_0030.png"},
        {"missing", -1, -1, 0, nullptr},
        {"probe40", 17, 20, 4, "probe40_0020.png"},
        {"probe12", 9, 15, 3, "probe12_0011.png"},
    };
    AnimationUtils* utils = AnimationUtils::getInstance();
    // The end of a sequence is no news; a sequence without its first frame is.
    std::vector<std::string> lines;
    engine::Log::setSink([&](const std::string& l) { lines.push_back(l); });
    for (const Case& c : cases) {
        auto animation = c.first < 0 ? utils->getAnimation(c.stem, 0.1f)
                                     : utils->getAnimation(c.stem, 0.1f, c.first, c.last);
        ASSERT_EQ(animation->frames.size(), c.frames) << c.stem << " " << c.first;
        if (c.lastName) {
            EXPECT_EQ(animation->frames.back()->name, c.lastName);
        }
        EXPECT_FLOAT_EQ(animation->delayPerFrame, 0.1f);
    }
    engine::Log::setSink(nullptr);
    // Only "missing" fails on its first frame. The gaps after probe12_0011 end a sequence quietly,
    // so exactly one line is expected.
    EXPECT_EQ(lines, std::vector<std::string>{"SpriteFrameCache: no frame named missing_0000.png"});
}

TEST_F(AnimationTest, WarriorAnimateByRoleAndStatus) {
    auto animate = AnimationUtils::getInstance()->getModelAnimate(20001, RoleStatus::skill, 0.1f);
    EXPECT_EQ(animate->animation().frames.size(), 7u);
    EXPECT_EQ(animate->animation().frames.front()->name, "2_skill_0000.png");
}

TEST_F(AnimationTest, HideGrowsShrinksAndRemoves) {
    auto node = engine::Node::create();
    scene->addChild(node);
    // The tween peaks at 1.2 after 0.1 s and then shrinks. At 0.25 s the node is still attached,
    // at 0.32 s it is gone; the local pointer keeps it readable after its removal.
    AnimateManager::getInstance()->hideAnimate(node.get());
    run(0.1f);
    EXPECT_NEAR(node->getScale(), 1.2f, 1e-4);
    run(0.15f);
    EXPECT_LT(node->getScale(), 0.6f);
    EXPECT_NE(node->getParent(), nullptr);
    run(0.07f);
    EXPECT_EQ(node->getParent(), nullptr) << "removed 0.3 s after the call";
}

TEST_F(AnimationTest, PopInSettlesAtFullSizeAndTheScaledNoticeGoes) {
    auto stays = engine::Node::create();
    auto goes = engine::Node::create();
    scene->addChild(stays);
    scene->addChild(goes);
    AnimateManager::getInstance()->showAnimate(stays.get());
    AnimateManager::getInstance()->showScaleAnimate(goes.get());
    // The start scale is set by the call itself, before any frame has run.
    EXPECT_FLOAT_EQ(stays->getScale(), 0.2f);
    run(0.2f);
    EXPECT_NEAR(stays->getScale(), 1.2f, 1e-4);
    run(0.1f);
    EXPECT_NEAR(stays->getScale(), 1.0f, 1e-4);
    // Brings the clock to 2.25 s, just short of 0.3 s of popping in plus 2 s of holding; the next
    // 0.1 s crosses 2.3 s.
    run(1.95f);
    EXPECT_NE(goes->getParent(), nullptr);
    run(0.1f);
    EXPECT_EQ(goes->getParent(), nullptr) << "held 2 s after popping in";
    EXPECT_NE(stays->getParent(), nullptr);
}

}  // namespace
