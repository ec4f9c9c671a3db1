// The loading screen between battlefield selection and the fight. On entering the stage it asks the texture
// cache to decode, on its worker thread, every image the chosen battlefield needs (its soldiers' and the
// warrior's sheets, the map and the HUD sheet, and every other image the fight can open); a bar with a small
// fire at its head moves as each one completes, and the fight opens when the last has. An image that fails to
// load still completes, so the fight always opens. When the host is still fetching assets (the browser page
// downloads the fight's files after the menus'), the first part of the bar shows their arrival and the images
// are asked for once every one is in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/layer.h"
#include "engine/core/scene.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/sprite.h"
#include "game/data/asset_manifest.h"

class LoadingScene : public engine::Layer {
  public:
    // A new scene holding a loading screen.
    static std::shared_ptr<engine::Scene> scene();
    static std::shared_ptr<LoadingScene> create() { return make<LoadingScene>(); }
    ~LoadingScene() override;

    bool initContent() override;
    // Moves the origin to the window centre and starts loading.
    void onEnter() override;
    // Removes every child.
    void onExit() override;

    // Builds the load list and requests every image of it, once every asset has arrived.
    void startLoad();
    // Moves the bar with the assets' arrival; requests the images once all are in.
    void awaitAssets();
    // One image has completed (loaded or not): moves the bar and the fire; opens the fight after the last,
    // which keeps the loaded textures while it lasts.
    void loadHandler(engine::TexturePtr texture = nullptr);

    const std::vector<std::string>& getLoadList() const { return loadList_; }
    int getLoadedCount() const { return loaded_; }
    engine::ProgressBar* getBar() const { return bar_.get(); }
    engine::Sprite* getFire() const { return fire_.get(); }
    const char* typeName() const override { return "LoadingScene"; }

    static constexpr const char* kSheet = assets::kLoadingSceneSheet.plist;
    static constexpr const char* kSheetTexture = assets::kLoadingSceneSheet.texture;
    static constexpr const char* kFireSheet = assets::kLoadingFireSheet.plist;
    static constexpr float kFireStartX = 50, kBarTravel = 545, kBarStart = 25;
    // The part of the bar (percent) the assets' arrival takes when the screen has to wait for it.
    static constexpr float kArrivalShare = 50;

  private:
    // Asks the texture cache for every image of the load list.
    void requestImages();
    // Puts the bar at the percentage, and the fire at its head once the bar has passed it.
    void showProgress(float percentage);

    std::vector<std::string> loadList_;
    std::vector<engine::TexturePtr> textures_;
    int loaded_ = 0;
    // Where the images' part of the bar starts: past the arrival's share when the screen waited for it.
    float barFrom_ = 0;
    engine::SpritePtr frame_;
    engine::ProgressBarPtr bar_;
    engine::SpritePtr fire_;
};
