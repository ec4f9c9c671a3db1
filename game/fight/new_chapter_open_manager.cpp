// The new-battlefield pop-up's manager.
#include "game/fight/new_chapter_open_manager.h"

#include "game/fight/new_chapter_open.h"
#include "game/ui/scene_manager.h"

// Builds a new pop-up per call and keeps no reference to it, since the pop-up removes itself.
void NewChapterOpenManager::showNewChapterOpen(int sceneId) {
    SceneManager::getInstance()->addToCurrentScene(NewChapterOpen::create(sceneId), Child_popup);
}
