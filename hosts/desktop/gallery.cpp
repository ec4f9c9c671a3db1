// The widget gallery scene.
#include "gallery.h"

#include "engine/core/director.h"
#include "engine/core/scene.h"

void openGallery() { engine::Director::getInstance()->runWithScene(engine::Scene::create()); }
