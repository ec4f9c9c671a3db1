// The loading screen's facade.
#include "game/screens/loading_scene_facade.h"

#include "engine/core/director.h"
#include "game/screens/loading_scene.h"

// Swaps in a fresh loading scene, whose layer starts loading when it enters the stage.
void LoadingSceneFacade::openLoadingScene() {
    engine::Director::getInstance()->replaceScene(LoadingScene::scene());
}
