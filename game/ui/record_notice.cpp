// The notice of a record that is not being saved.
#include "game/ui/record_notice.h"

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "game/ui/scene_manager.h"

using namespace engine;

namespace {
// Keeps a tip bubble in step with the record's state. Each refresh asks textNow for the text, and
// show then creates, rewords or removes the bubble. One left on a replaced scene no longer counts
// as standing, so the next refresh with something to say builds another.
const char* const kRefreshTimer = "refresh";

bool isOn(const Node* node, const Scene* scene) {
    while (node && node->getParent()) node = node->getParent();
    return scene && node == scene;
}
}  // namespace

void RecordNotice::start() {
    // A resumption from before the start counts as seen and is not announced.
    resumedSeen_ = SQLManager::getInstance()->savingResumed();
    Director::getInstance()->getScheduler()->schedule(this, kRefreshTimer, kRefreshSeconds, [this](float dt) {
        // Counted down before the refresh, so a resumption noticed on this tick keeps its full 3
        // seconds.
        resumedLeft_ -= dt;
        refresh();
    });
    refresh();
}

const char* RecordNotice::textNow() {
    SQLManager* record = SQLManager::getInstance();
    if (record->savingResumed() != resumedSeen_) {
        resumedSeen_ = record->savingResumed();
        resumedLeft_ = kResumedSeconds;
    }
    switch (record->state()) {
        case SQLManager::State::InMemory:
            return kInMemoryText;
        case SQLManager::State::ReadOnly:
            return kReadOnlyText;
        case SQLManager::State::NotSaving:
            return kNotSavingText;
        case SQLManager::State::Saving:
            break;
    }
    // Reached only while saving, so a failure hides the resumed text, though its time runs on.
    return resumedLeft_ > 0 ? kResumedText : nullptr;
}

void RecordNotice::refresh() {
    show(textNow());
}

void RecordNotice::show(const char* text) {
    Scene* scene = Director::getInstance()->getRunningScene();
    // A bubble left on a scene that has been replaced is gone with it.
    const bool standing = tips_ && tips_->isRunning() && isOn(tips_.get(), scene);
    if (!text) {
        if (standing) tips_->removeFromParent();
        tips_.reset();
        shown_ = nullptr;
        return;
    }
    // Comparing pointers is enough, as textNow hands out only the class's own constants.
    if (standing && shown_ == text) return;
    if (standing) {
        tips_->setString(text);
    } else {
        tips_ = CommonTips::create(text);
        if (!tips_) return;
        SceneManager::getInstance()->addToCurrentScene(tips_, Child_tips);
    }
    shown_ = text;
    const Size win = Director::getInstance()->getWinSize();
    tips_->setPosition(win.width / 2, win.height - tips_->getContentSize().height / 2 - kTopGap);
}
