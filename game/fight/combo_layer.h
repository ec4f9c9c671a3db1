// The plain layer the combo counter lives in: its origin sits at the window centre, and it tells the combo
// manager when it leaves the stage so the next run builds a new one in whatever scene is running.
#pragma once

#include <memory>

#include "engine/core/layer.h"

class ComboLayer : public engine::Layer {
  public:
    static std::shared_ptr<ComboLayer> create() { return make<ComboLayer>(); }
    void onEnter() override;
    void onExit() override;
    const char* typeName() const override { return "ComboLayer"; }
};
