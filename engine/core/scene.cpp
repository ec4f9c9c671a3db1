// Scenes take the design size.
#include "engine/core/scene.h"

#include "engine/core/director.h"

namespace engine {

bool Scene::init() {
    setAnchorPoint({0, 0});
    setContentSize(Director::getInstance()->getWinSize());
    return Node::init();
}

}  // namespace engine
