// The coin layer of a fight: a plain layer on the coin overlay that holds the batch of fallen soldiers' coins
// and their "+n" labels. When it leaves the stage it empties itself and tells its manager, so the next scene
// gets a layer of its own.
#pragma once

#include <memory>

#include "engine/core/layer.h"

class MoneyLayer : public engine::Layer {
  public:
    static std::shared_ptr<MoneyLayer> create() { return make<MoneyLayer>(); }

    // Forgets this layer in MoneyLayerManager and removes every coin and label.
    void onExit() override;
    const char* typeName() const override { return "MoneyLayer"; }
};
