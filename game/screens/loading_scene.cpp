// The loading screen.
#include "game/screens/loading_scene.h"

#include "engine/core/action_composite.h"
#include "engine/core/animation.h"
#include "engine/core/director.h"
#include "engine/resources/sprite_frame_cache.h"
#include "engine/resources/texture_cache.h"
#include "engine/widgets/device_warm_up.h"
#include "game/data/asset_manifest.h"
#include "game/data/game_utils.h"
#include "game/data/scene_rule.h"
#include "game/fight/fight_scene_facade.h"
#include "game/record/user_data.h"
#include "game/rules/animation_utils.h"
#include "game/screens/resource_manager.h"

using namespace engine;

std::shared_ptr<Scene> LoadingScene::scene() {
    auto s = Scene::create();
    // If the layer cannot be made, the caller still gets a scene, only an empty one.
    if (auto layer = create()) s->addChild(layer);
    return s;
}

LoadingScene::~LoadingScene() {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    TextureCache::getInstance()->removeTextureForKey(kSheetTexture);
}

bool LoadingScene::initContent() {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // Both sheets have to be registered before the sprites below can be looked up by frame name.
    frames->addSpriteFramesWithFile(kSheet);
    frames->addSpriteFramesWithFile(kFireSheet);

    auto role = Sprite::createWithSpriteFrameName("loadingScene_role.png");
    role->setPosition(240, 0);
    addChild(role);
    auto logo = Sprite::createWithSpriteFrameName("loadingScene_logo.png");
    logo->setPosition(0, 20);
    addChild(logo);

    frame_ = Sprite::createWithSpriteFrameName("loadingScene_frame.png");
    frame_->setPosition(0, -150);
    addChild(frame_);
    // The bar and the fire are children of the frame, so their positions are measured in the
    // frame's own space, not from the window centre.
    Size fs = frame_->getContentSize();

    bar_ = ProgressBar::create(Sprite::createWithSpriteFrameName("loadingScene_bar.png"));
    if (!bar_) return false;
    // Midpoint and change rate together make the bar grow from its left edge along x only, at full
    // height.
    bar_->setMidpoint({0, 0});
    bar_->setBarChangeRate({1, 0});
    bar_->setPercentage(0);
    bar_->setPosition(fs.width / 2, fs.height / 2);
    frame_->addChild(bar_);

    // The fire's right edge marks the head of the bar.
    fire_ = Sprite::createWithSpriteFrameName("loading_fire_0000.png");
    fire_->setAnchorPoint({1, 0.5f});
    fire_->setPosition(kFireStartX, fs.height / 2);
    auto flicker = AnimationUtils::getInstance()->getCommonAnimation(kFireSheet, "loading_fire", 0.07f);
    fire_->runAction(RepeatForever::create(Animate::create(flicker)));
    frame_->addChild(fire_);
    return true;
}

void LoadingScene::onEnter() {
    setPosition(GameUtils::getInstance()->getWindowsCenterPosition());
    // The base class comes before startLoad(): completions are counted only while the layer is
    // running, and one dropped earlier would keep the count from ever reaching the end.
    Layer::onEnter();
    startLoad();
}

void LoadingScene::onExit() {
    Layer::onExit();
    removeAllChildren();
}

// Collects the paths of the soldiers, the warrior, the map, the HUD sheet and the rest of the
// fight, then requests them in that order. Repeated paths are not filtered out: each entry is
// requested and counted on its own, so the list must stay unchanged until the last completion.
void LoadingScene::startLoad() {
    UserData* user = UserData::getInstance();
    const int sceneId = user->getCurrentSceneId();
    ResourceManager* resources = ResourceManager::getInstance();
    loadList_.clear();
    for (int id : SceneRule::getInstance()->getAllNpcId(sceneId)) {
        auto images = resources->getNpcResourceImg(id);
        loadList_.insert(loadList_.end(), images.begin(), images.end());
    }
    auto warrior = resources->getRoleResourceImg(user->getCurrentRoleId());
    loadList_.insert(loadList_.end(), warrior.begin(), warrior.end());
    loadList_.push_back(assets::battlefieldMap(sceneId));
    loadList_.push_back(assets::kFightUiSheet.texture);
    auto fight = resources->getFightResourceImg(sceneId, user->getCurrentRoleId());
    loadList_.insert(loadList_.end(), fight.begin(), fight.end());

    loaded_ = 0;
    textures_.clear();
    // A completion that arrives after the screen has gone (or left the stage) changes nothing.
    std::weak_ptr<Node> weak = weak_from_this();
    TextureCache* cache = TextureCache::getInstance();
    for (const std::string& path : loadList_) {
        cache->addImageAsync(path, [this, weak](TexturePtr texture) {
            // The lock also keeps the screen alive while loadHandler() runs; the raw this is used
            // only once the lock has succeeded.
            auto alive = weak.lock();
            if (alive && isRunning()) loadHandler(std::move(texture));
        });
    }
}

void LoadingScene::loadHandler(TexturePtr texture) {
    ++loaded_;
    // A failed image brings a null texture: it has been counted above but is not kept.
    if (texture) textures_.push_back(std::move(texture));
    // The divisor cannot be zero while loading, since startLoad() always adds at least the map and
    // the HUD sheet.
    const float percentage = static_cast<float>(loaded_) * 100 / static_cast<float>(loadList_.size());
    bar_->setPercentage(percentage);
    const int x = static_cast<int>(percentage / 100 * kBarTravel + kBarStart);
    // The fire waits at its starting place until the head of the bar has passed it. With 40 images
    // the first completion gives 2.5 percent and x = 38, below 50, so it stays; the second gives 5
    // percent and x = 52, and it moves.
    if (static_cast<float>(x) >= kFireStartX) fire_->setPositionX(static_cast<float>(x));
    if (loaded_ < static_cast<int>(loadList_.size())) return;
    loadList_.clear();
    // The loading screen's last frame has the device prepare the blend modes the fight draws in (a first
    // use costs a frame on some drivers); the fight opens from a timer, after that frame's drawing.
    addChild(DeviceWarmUp::create(frame_->getTexture()));
    FightSceneFacade* fight = FightSceneFacade::getInstance();
    // The textures are handed over before this screen goes, so the images just decoded keep an
    // owner until the fight draws them.
    fight->keepTextures(std::move(textures_));
    textures_.clear();
    // The callback captures only the facade, not this screen, so it does not depend on the
    // screen's members.
    scheduleOnce("openFight", 0, [fight](float) { fight->openFightScene(); });
}
