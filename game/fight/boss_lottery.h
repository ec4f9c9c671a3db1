// The general-kill lottery wheel: a modal panel over the paused fight. A spin turns the wheel for four
// seconds and draws the multiple the general pays; the first spin of an opening is free, later ones cost gold
// and replace the multiple. While the wheel turns, neither spinning nor closing is possible. Closing resumes
// the fight.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/layer.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/fight/boss_lottery_light.h"

class BossLottery : public engine::Layer {
  public:
    static constexpr int kLightCount = 36;
    static constexpr float kLightRadius = 200;
    static constexpr float kSpinSeconds = 4;
    // The result plate beside the wheel: every spin's multiple, 1 included, stays shown there until the next
    // spin, so a spin that doubles nothing still says so.
    static constexpr engine::Vec2 kResultPlace{340, 0};
    static constexpr engine::Size kResultSize{190, 110};
    static constexpr const char* kResultCaption = "本次结果";

    static std::shared_ptr<BossLottery> create() { return make<BossLottery>(); }
    ~BossLottery() override;

    bool initContent() override;
    // Centres itself and claims every touch.
    void onEnter() override;
    bool onTouchBegan(engine::Touch* t) override;
    const char* typeName() const override { return "BossLottery"; }

    // The spin button: charges a spin after the first, draws a sector and turns the wheel to it.
    void btnHandler();
    // The close button: removes the panel and resumes the fight.
    void close();
    // The wheel has stopped: buttons back on, the multiple shown on the general's avatar and on the result
    // plate, the notice for 2 or more.
    void rotateComplete();
    // The chaser: every third light on, moving one place each tick.
    void updateLight();

    // The multiple of a wheel sector (1 … 6); 1 for anything else.
    static int getMultiple(int sector);

    engine::Sprite* getWheel() const { return wheel_.get(); }
    engine::Button* getSpinButton() const { return spinButton_.get(); }
    engine::Button* getCloseButton() const { return closeButton_.get(); }
    engine::Label* getCostLabel() const { return costLabel_.get(); }
    // The result plate (hidden until the first spin has stopped) and its multiple, "%d倍".
    engine::Node* getResultPlate() const { return resultPlate_.get(); }
    engine::Label* getResultLabel() const { return resultLabel_.get(); }
    const std::vector<std::shared_ptr<BossLotteryLight>>& getLights() const { return lights_; }
    int getMultipleDrawn() const { return multiple_; }
    int getSpinCount() const { return spins_; }

  private:
    engine::SpritePtr wheel_;
    engine::ButtonPtr spinButton_;
    engine::ButtonPtr closeButton_;
    engine::LabelPtr costLabel_;
    engine::NodePtr resultPlate_;
    engine::LabelPtr resultLabel_;
    std::vector<std::shared_ptr<BossLotteryLight>> lights_;
    int phase_ = 0;
    int multiple_ = 1;
    int spins_ = 1;
};
