// Overlay placement on the running scene.
#include "game/ui/scene_manager.h"

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

void SceneManager::addToCurrentScene(engine::NodePtr node, int layer) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || !node) {
        ENGINE_LOG("SceneManager: no running scene for overlay");
        return;
    }
    scene->addChild(std::move(node), getZOrderByType(layer));
}

int SceneManager::getZOrderByType(int layer) {
    if (layer < 0 || layer > 7) return 0;
    return 100 + layer;
}
