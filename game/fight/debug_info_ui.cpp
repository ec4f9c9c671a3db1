// The payout statistics read-out.
#include "game/fight/debug_info_ui.h"

#include <cstdio>

#include "engine/core/notification_center.h"
#include "engine/widgets/label.h"
#include "game/data/game_utils.h"
#include "game/data/notification_names.h"
#include "game/rules/fight_manager.h"
#include "game/ui/text_style.h"

using namespace engine;

namespace {
// The scores that have a counter of their own, with their slots.
constexpr std::array<std::pair<int, DebugInfoUI::Counter>, 11> kScoreCounters{{
    {1, DebugInfoUI::Score1},
    {2, DebugInfoUI::Score2},
    {4, DebugInfoUI::Score4},
    {5, DebugInfoUI::Score5},
    {8, DebugInfoUI::Score8},
    {10, DebugInfoUI::Score10},
    {20, DebugInfoUI::Score20},
    {40, DebugInfoUI::Score40},
    {50, DebugInfoUI::Score50},
    {80, DebugInfoUI::Score80},
    {100, DebugInfoUI::Score100},
}};
}  // namespace

// Puts up a placeholder text that stays until the first updateInfo call replaces it. The later
// text goes into the same label, so its colour, style and place are set once here.
bool DebugInfoUI::initContent() {
    label_ = Label::create("攻击后显示数据", "", 24);
    label_->setColor({255, 255, 255});
    TextStyle::lightText(*label_);
    // Anchored by its top left corner, so the many-line text grows downwards from a fixed top
    // edge.
    label_->setAnchorPoint({0, 1});
    // Subtracting the centre's x turns a distance from the left edge into one from the centre:
    // with a centre x of 568 the label sits at 50 - 568 = -518.
    label_->setPosition(50 - GameUtils::getInstance()->getWindowsCenterPosition().x, 290);
    addChild(label_);
    return true;
}

void DebugInfoUI::onEnter() {
    Layer::onEnter();
    counters_.fill(0);
    NotificationCenter::getInstance()->addObserver(this, notification::kDebugInfo,
                                                   [this](const std::string&) { updateInfo(); });
}

void DebugInfoUI::onExit() {
    // The observer's callback captures this layer, so it has to be gone before the layer can be
    // destroyed.
    NotificationCenter::getInstance()->removeObserver(this, notification::kDebugInfo);
    Layer::onExit();
    removeAllChildren();
}

void DebugInfoUI::updateInfo() {
    // The entries are read by position: 0 is the hit flag, 1 the score and 2 the paying flag, so
    // at least three are needed.
    const std::vector<int> info = FightManager::getInstance()->getDebugInfo();
    const bool hit = info[0] == 1;
    const int score = info[1];
    const bool paying = info[2] == 1;
    counters_[hit ? Hits : Dodges] += 1;
    // A hit scoring 10 raises Hits, Score10 and Strokes by one each; a score missing from the
    // table, such as 3, raises no score counter.
    for (const auto& [value, slot] : kScoreCounters) {
        if (score == value) counters_[slot] += 1;
    }
    counters_[Strokes] += 1;

    const auto& c = counters_;
    char text[1024];
    // The arguments must follow the order of the format text, where Strokes comes third although
    // its slot is the last in the enum.
    std::snprintf(
        text, sizeof text,
        " 周期状态:%s\n 命中次数:%d\n 闪避次数:%d\n 攻击次数:%d\n 1分次数:%d\n 2分次数:%d\n 4分次数:%d\n "
        "5分次数:%d\n"
        " 8分次数:%d\n 10分次数:%d\n 20分次数:%d\n 40分次数:%d\n 50分次数:%d\n 80分次数:%d\n 100分次数:%d\n"
        " 本次状态:%s\n 本次得分:%d",
        paying ? "出分" : "吃分", c[Hits], c[Dodges], c[Strokes], c[Score1], c[Score2], c[Score4], c[Score5],
        c[Score8], c[Score10], c[Score20], c[Score40], c[Score50], c[Score80], c[Score100],
        hit ? "命中" : "闪避", score);
    label_->setString(text);
}
