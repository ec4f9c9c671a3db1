// The tutorial's on/off state and step.
#include "game/guide/guide_manager.h"

#include "game/fight/fight_scene_facade.h"
#include "game/record/user_data.h"

bool GuideManager::init() {
    guiding_ = false;
    step_ = 0;
    UserData::setGuidingQuery([] { return GuideManager::getInstance()->getIsGuiding(); });
    FightSceneHooks& hooks = FightSceneFacade::getInstance()->getHooks();
    hooks.setIsGuiding = [](bool guiding) { GuideManager::getInstance()->setIsGuiding(guiding); };
    hooks.getGuideStep = [] { return GuideManager::getInstance()->getCurrentStep(); };
    return true;
}

void GuideManager::setIsGuiding(bool guiding) {
    guiding_ = guiding;
    if (guiding) step_ = 0;
}
