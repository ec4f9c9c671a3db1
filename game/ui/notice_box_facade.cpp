// The notice box's facade and the game's exit.
#include "game/ui/notice_box_facade.h"

#include "engine/core/director.h"
#include "game/ui/notice_box.h"
#include "game/ui/scene_manager.h"

void NoticeBoxFacade::showNoticeBox(std::string content, BoxSelector confirm, std::string buttonTitle) {
    if (isShow_) return;
    auto box = NoticeBox::create(std::move(content), std::move(confirm), std::move(buttonTitle));
    if (!box) return;
    SceneManager::getInstance()->addToCurrentScene(box, Child_popup);
    // Without a running scene nothing was shown, and a set flag would refuse every later notice.
    isShow_ = box->getParent() != nullptr;
}

void NoticeBoxFacade::exitGame() {
    engine::Director::getInstance()->end();
}
