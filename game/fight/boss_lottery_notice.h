// The pop-up that announces a lottery multiple of 2 or more; it pops in at the window centre, holds and goes.
#pragma once

#include <memory>

#include "engine/core/node.h"
#include "engine/widgets/label.h"

class BossLotteryNotice : public engine::Node {
  public:
    static std::shared_ptr<BossLotteryNotice> create(int multiple) {
        return make<BossLotteryNotice>(multiple);
    }
    explicit BossLotteryNotice(int multiple) : multiple_(multiple) {}

    bool initContent() override;
    // Moves to the window centre and runs the pop-in, hold and remove animation.
    void onEnter() override;
    const char* typeName() const override { return "BossLotteryNotice"; }

    int getMultiple() const { return multiple_; }
    engine::Label* getLabel() const { return label_.get(); }

  private:
    int multiple_;
    engine::LabelPtr label_;
};
