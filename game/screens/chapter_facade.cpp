// Battlefield selection's facade.
#include "game/screens/chapter_facade.h"

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "game/screens/chapter.h"

void ChapterFacade::openChapterScene() {
    auto scene = engine::Scene::create();
    auto layer = Chapter::create();
    layer_ = layer;
    if (layer) scene->addChild(layer);
    engine::Director::getInstance()->replaceScene(scene);
}

Chapter* ChapterFacade::getLayer() const {
    return layer_.lock().get();
}
