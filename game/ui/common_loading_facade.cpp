// The busy overlay's facade.
#include "game/ui/common_loading_facade.h"

#include "game/ui/scene_manager.h"

void CommonLoadingFacade::showLoading() {
    // An overlay that is off the stage (its scene was replaced, or there was none) blocks nothing and shows
    // nothing, so it does not count as shown.
    if (loading_ && loading_->isRunning()) return;
    loading_ = CommonLoading::create();
    if (loading_) SceneManager::getInstance()->addToCurrentScene(loading_, Child_loading);
}

void CommonLoadingFacade::hideLoading() {
    if (!loading_) return;
    loading_->removeFromParent();
    loading_.reset();
}
