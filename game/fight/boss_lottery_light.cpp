// A chaser light of the lottery wheel.
#include "game/fight/boss_lottery_light.h"

// Keeps a light's flag and picture in step: setLight changes both, and initContent calls it to
// start the light off.
std::shared_ptr<BossLotteryLight> BossLotteryLight::create() {
    return make<BossLotteryLight>();
}

bool BossLotteryLight::initContent() {
    setLight(false);
    return true;
}

void BossLotteryLight::setLight(bool on) {
    on_ = on;
    setDisplayFrame(frameOrPlaceholder(on ? "bossLottery_light_2.png" : "bossLottery_light_1.png"));
}
