// Shows gold the player should notice: the coins of fallen soldiers flying to the gold counter, reward coins
// of pop-ups, and the red loss label. The coin picture grows with the amount and larger amounts fly more
// slowly. It only shows amounts; crediting and charging gold happen elsewhere.
#pragma once

#include <limits>

#include <memory>
#include <string>

#include "engine/core/geometry.h"
#include "engine/widgets/sprite_batch.h"
#include "game/data/singleton.h"

class MoneyLayer;

class MoneyLayerManager : public Singleton<MoneyLayerManager> {
  public:
    bool init() { return true; }

    // Where the gold counter sits, relative to the window centre: the coins' flight target.
    static constexpr engine::Vec2 kCounter{-230, -240};
    // The point a fallen soldier's flight time is measured to.
    static constexpr engine::Vec2 kFallenFlightEnd{-250, -280};
    // The place of the loss label, relative to the window centre.
    static constexpr engine::Vec2 kLossPlace{-200, -240};

    // The coin and "+n" label of a fallen soldier at point (map coordinates); nothing for n < 1.
    void showMoney(engine::Vec2 point, int amount);
    // A reward coin and "+n" label rising from point (relative to the window centre) on the pop-up layer. The
    // label's top rises no higher than ceiling (same coordinates): a reward started under the title bar stays
    // beneath it and readable.
    void createMoney(int amount, engine::Vec2 point, float ceiling = kNoCeiling);
    static constexpr float kNoCeiling = std::numeric_limits<float>::infinity();
    // The red "-n" loss label by the gold counter, on the pop-up layer; the counter flinches with it
    // (notification::kLoseMoney).
    void createReduceMoney(int amount);
    // The gold a blow takes, shown where it was taken: a red "-n" over the warrior at point (map
    // coordinates) and a coin knocked out of it that falls away; nothing for n < 1.
    void showLossAt(engine::Vec2 point, int amount);

    // How much larger than a gain's label a loss label is drawn: a loss must be as easy to see as a gain.
    static constexpr float kLossLabelScale = 1.5f;
    // Where over the warrior's feet the blow's label starts.
    static constexpr engine::Vec2 kLossOverWarrior{0, 150};

    // The coin frame for an amount (loads assets::kCommonSheet).
    std::string getImage(int amount);
    // The rise time of a coin for an amount, in seconds.
    static float getFlyTime(int amount);

    // The coin layer of the running scene, or null.
    MoneyLayer* getLayer() const { return layer_.lock().get(); }
    // Forgets the coin layer; called by the layer when it leaves the stage.
    void removeLayer();

  private:
    // The coin layer (created on the running scene when there is none) and its coin batch.
    engine::SpriteBatch* batch();

    std::weak_ptr<MoneyLayer> layer_;
    std::weak_ptr<engine::SpriteBatch> batch_;
};
