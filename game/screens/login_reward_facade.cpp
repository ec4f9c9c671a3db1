// The login reward's facade.
#include "game/screens/login_reward_facade.h"

#include "game/screens/login_reward.h"
#include "game/ui/scene_manager.h"

// Puts a new panel on screen; if its creation fails, nothing opens.
void LoginRewardFacade::open() {
    if (auto panel = LoginReward::create())
        SceneManager::getInstance()->addToCurrentScene(panel, Child_panel);
}
