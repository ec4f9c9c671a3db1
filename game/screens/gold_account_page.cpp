// The settings panel's gold account page.
#include "game/screens/gold_account_page.h"

#include <cstdio>

#include "engine/widgets/nine_slice_sprite.h"
#include "game/data/asset_manifest.h"
#include "game/record/user_data.h"
#include "game/ui/text_style.h"

using namespace engine;

namespace {
// The headers are drawn 2 points larger than this, in boxes 2 px taller than a row.
constexpr float kFontSize = 16;
constexpr float kColumnWidth = 116;
// Left edges of the three columns. Each column is kColumnWidth wide, so the first ends at 18 + 116
// = 134, 8 px before the second, and the last ends at 382, leaving the same 18 px margin on the
// right of the 400 px panel.
constexpr float kColumnX[] = {18, 142, 266};
// Vertical centre of the header line. Rows step down from here by kRowStep, so the sixth row is
// centred at 138 - 6 * 20 = 18 and still fits inside the panel; a seventh would not.
constexpr float kHeaderY = 138;
constexpr float kRowStep = 20;
// Ink on the parchment panel; headers in the red of the lacquer buttons.
constexpr Color3B kInk{40, 24, 8};
constexpr Color3B kHeaderInk{150, 20, 10};

std::string number(int64_t value) {
    return std::to_string(value);
}
}  // namespace

std::string GoldAccountPage::returnText(const GoldLedger& ledger) {
    // Before play took anything there is no return; a dash 2 px thick would not read in a small window.
    if (ledger.takenByPlay() <= 0) return "暂无";
    char text[32];
    // snprintf never writes past the buffer: a longer figure would be cut off, not overflow.
    std::snprintf(text, sizeof text, "%.2f", ledger.returnOfPlay());
    return text;
}

// Both labels get the same box and position; only the alignment differs, which puts the name at
// the left edge and the value at the right. They are added only when both exist, so a failure
// leaves no half row. The returned pointer does not own the label and is valid only while the
// label remains a child of this page.
Label* GoldAccountPage::addRow(float x, float y, const char* name) {
    auto nameLabel = Label::create(name, "", kFontSize, Size(kColumnWidth, kRowStep), TextHAlignment::Left,
                                   TextVAlignment::Center);
    auto value = Label::create("", "", kFontSize, Size(kColumnWidth, kRowStep), TextHAlignment::Right,
                               TextVAlignment::Center);
    if (!nameLabel || !value) return nullptr;
    for (Label* l : {nameLabel.get(), value.get()}) {
        l->setAnchorPoint({0, 0.5f});
        l->setPosition(x, y);
        l->setColor(kInk);
        TextStyle::darkText(*l);
    }
    addChild(nameLabel);
    addChild(value);
    return value.get();
}

bool GoldAccountPage::initContent() {
    setContentSize({kWidth, kHeight});
    setAnchorPoint({0.5f, 0.5f});
    auto panel = NineSliceSprite::create(assets::kPanelImage);
    if (!panel) return false;
    panel->setPreferredSize({kWidth, kHeight});
    panel->setAnchorPoint({0, 0});
    addChild(panel);

    const char* headers[] = {"出征花费", "战斗所得", "系统赠送"};
    for (int c = 0; c < 3; ++c) {
        auto header = Label::create(headers[c], "", kFontSize + 2, Size(kColumnWidth, kRowStep + 2),
                                    TextHAlignment::Left, TextVAlignment::Center);
        if (!header) return false;
        header->setAnchorPoint({0, 0.5f});
        header->setPosition(kColumnX[c], kHeaderY);
        header->setColor(kHeaderInk);
        TextStyle::darkText(*header);
        addChild(header);
    }
    // The order of these names is tied to the order of the figures in refresh(): the two are
    // matched by row index alone, so a row moved here must be moved there too.
    const char* tookNames[] = {"攻击", "受击", "转盘", "合计"};
    const char* paidNames[] = {"斩获", "聚宝盆", "合计", "回报率"};
    const char* giftNames[] = {"登录", "在线", "任务", "晋升", "救济", "合计"};
    // Runs to the length of the longest column, the gifts; the r < 4 tests keep the two shorter
    // arrays within bounds. The row centres go from y = 118 down to 18.
    for (int r = 0; r < 6; ++r) {
        const float y = kHeaderY - kRowStep * static_cast<float>(r + 1);
        // The assignment inside the condition stores the label and stops at a null one, so
        // refresh() below finds each pointer set.
        if (r < 4 && !(took_[r] = addRow(kColumnX[0], y, tookNames[r]))) return false;
        if (r < 4 && !(paid_[r] = addRow(kColumnX[1], y, paidNames[r]))) return false;
        if (!(gifts_[r] = addRow(kColumnX[2], y, giftNames[r]))) return false;
    }
    refresh();
    return true;
}

// Rewrites every value label from the ledger and leaves names and layout alone. It dereferences
// the labels unchecked, so it may run only after initContent() has created them.
void GoldAccountPage::refresh() {
    const GoldLedger& l = UserData::getInstance()->getGoldLedger();
    const int64_t took[] = {l[GoldFlow::strikes], l[GoldFlow::blows], l[GoldFlow::spins], l.takenByPlay()};
    for (int r = 0; r < 4; ++r) took_[r]->setString(number(took[r]));
    paid_[0]->setString(number(l[GoldFlow::falls]));
    paid_[1]->setString(number(l[GoldFlow::bowl]));
    paid_[2]->setString(number(l.paidByPlay()));
    paid_[3]->setString(returnText(l));
    const int64_t gifts[] = {l[GoldFlow::loginReward], l[GoldFlow::onlineReward], l[GoldFlow::taskReward],
                             l[GoldFlow::titleReward], l[GoldFlow::handout],      l.gifts()};
    for (int r = 0; r < 6; ++r) gifts_[r]->setString(number(gifts[r]));
}

// Gives 14 texts: 0 to 3 what play took, 4 to 7 what it paid, with the return at 7, and 8 to 13
// the gifts. Like refresh(), it needs the labels to exist.
std::vector<std::string> GoldAccountPage::valueTexts() const {
    std::vector<std::string> out;
    for (const Label* l : took_) out.push_back(l->getString());
    for (const Label* l : paid_) out.push_back(l->getString());
    for (const Label* l : gifts_) out.push_back(l->getString());
    return out;
}
