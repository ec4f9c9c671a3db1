// The refusal notice scene.
#include "refusal_notice.h"

#include <functional>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "game/app/app_delegate.h"
#include "game/ui/key_focus.h"
#include "game/ui/notice_box.h"

void openRefusalNotice(const std::string& text, const std::string& buttonTitle) {
    engine::Director* director = engine::Director::getInstance();
    if (auto design = AppDelegate::chooseDesignResolution(director->getFrameSize()))
        director->setDesignResolutionSize(*design, engine::ResolutionPolicy::ExactFit);
    auto scene = engine::Scene::create();
    BoxSelector quit(std::function<void()>([] { engine::Director::getInstance()->end(); }));
    if (auto box = NoticeBox::create(text, std::move(quit), buttonTitle)) scene->addChild(box);
    director->runWithScene(scene);
    // Enter and Esc close it too.
    KeyFocusManager::getInstance()->install();
}
