// The encyclopedia panel.
#include "game/screens/help.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/widgets/label.h"
#include "game/data/npc_rule.h"
#include "game/data/scene_rule.h"
#include "game/guide/guide_manager.h"
#include "game/record/user_data.h"
#include "game/rules/fight_manager.h"
#include "game/ui/button_utils.h"
#include "game/ui/common_bg.h"
#include "game/ui/key_focus.h"
#include "game/ui/modal_touch.h"
#include "game/ui/notice_box_facade.h"
#include "game/ui/text_style.h"

using namespace engine;

bool Help::init() {
    if (!Layer::init()) return false;
    ModalTouch::swallowAllTouches(*this);
    return true;
}

std::vector<int> Help::getEntryIds(int battlefieldId) {
    std::vector<int> ids = SceneRule::getInstance()->getAllNpcId(battlefieldId);
    NPCRule* npcs = NPCRule::getInstance();
    // Stable, so soldiers with equal scores keep the order in which the battlefield lists them:
    // scores 30, 10, 30 put the second soldier first and leave the other two as they were.
    std::stable_sort(ids.begin(), ids.end(),
                     [npcs](int a, int b) { return npcs->getNpcIntegral(a) < npcs->getNpcIntegral(b); });
    // Inserted after the sort, so the warrior leads whatever his score; initContent() relies on
    // this when it treats index 0 as the warrior. A battlefield without soldiers still yields this
    // one id.
    ids.insert(ids.begin(), UserData::getInstance()->getCurrentRoleId());
    return ids;
}

bool Help::initContent() {
    const Size win = Director::getInstance()->getWinSize();
    // With the origin at the window centre, the positions below are offsets from it: the back
    // button's x, half the width less 60, lies 60 px from the right edge.
    setPosition(win.width / 2, win.height / 2);

    auto frame = CommonBg::create("tessarind百科");
    if (!frame) return false;
    addChild(frame);

    auto name = Label::create(SceneRule::getInstance()->getSceneName(battlefieldId_), "", 24);
    if (!name) return false;
    name->setColor({255, 255, 0});
    TextStyle::lightText(*name);
    name->setPosition(0, 180);
    addChild(name, 10);

    backBtn_ =
        ButtonUtils::getInstance()->createButton("common_backBtn.png", Size(75, 81), "", 22, {255, 255, 255});
    if (!backBtn_) return false;
    backBtn_->setPosition(win.width / 2 - 60, 260);
    backBtn_->addHandler(ControlEvent::TouchUpInside, [this](Control*, ControlEvent) { close(); });
    addChild(backBtn_, 10);

    const std::vector<int> ids = getEntryIds(battlefieldId_);
    auto container = Layer::create();
    // The container is as wide as all entries together, whatever the view shows: six ids make 1320
    // px behind a view of 880, which shows four at a time.
    container->setContentSize({kEntryWidth * static_cast<float>(ids.size()), kViewHeight});
    scrollView_ = ScrollView::create({kViewWidth, kViewHeight}, container);
    if (!scrollView_) return false;
    // Minus half of kViewWidth, which centres the row across the window.
    scrollView_->setPosition(-440, -260);
    addChild(scrollView_, 10);
    for (size_t k = 0; k < ids.size(); ++k) {
        auto entry = SingleHelpNpc::create(ids[k], k == 0);
        // An entry that cannot be made is skipped, but positions follow k, so its 220 px slot
        // stays empty and the others do not move up. entries_ then holds fewer items than ids.
        if (!entry) continue;
        entry->setPosition(kEntryWidth * static_cast<float>(k) + 105, 200);
        container->addChild(entry);
        entries_.push_back(entry);
    }
    auto keys = KeyFocus::create();
    keys->addButton(backBtn_.get());
    // The cancel key takes the same path as the back button, so it ends the tutorial's last step
    // as well.
    keys->setCancel([this] { close(); });
    addChild(keys, 20);
    return true;
}

bool Help::onTouchBegan(Touch* t) {
    (void)t;
    return true;
}

void Help::close() {
    // Must be set before the removal, because onExit() reads it to tell a deliberate close from a
    // scene being torn down.
    closing_ = true;
    removeFromParent();
}

void Help::onExit() {
    Layer::onExit();
    // Only the back button ends the tutorial: a panel torn down with its scene must not restart a fight
    // there.
    if (!closing_) return;
    GuideManager* guide = GuideManager::getInstance();
    // Outside the tutorial, or at an earlier step of it, closing the panel has no further effect.
    if (!guide->getIsGuiding() || guide->getCurrentStep() != GuideStep_help) return;
    NoticeBoxFacade::getInstance()->showNoticeBox(
        "新手教程结束了，相信你已经初步了解了杀将技巧，现在就去征战沙场吧！", BoxSelector(), "确定");
    // Runs as soon as the notice has been put up; it is not tied to the notice's button.
    FightManager::getInstance()->endGuide();
}
