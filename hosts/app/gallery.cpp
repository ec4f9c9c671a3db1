// The widget gallery scene: the engine's showcase at the game's design size, its generated files kept in the
// writable directory.
#include "gallery.h"

#include "engine/core/director.h"
#include "engine/resources/file_system.h"
#include "examples/widget_gallery/widget_gallery.h"

void openGallery() {
    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolutionSize({examples::WidgetGallery::kWidth, examples::WidgetGallery::kHeight});
    std::string dir = engine::FileSystem::getInstance()->getWritablePath() + "gallery/";
    director->runWithScene(examples::WidgetGallery::createScene(dir));
}
