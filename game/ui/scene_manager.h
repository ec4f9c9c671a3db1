// Adds overlays to the running scene in their fixed layer, so overlays from different subsystems stack in a
// fixed order.
#pragma once

#include "engine/core/node.h"
#include "game/data/singleton.h"
#include "game/ui/child_z_order.h"

class SceneManager : public Singleton<SceneManager> {
  public:
    bool init() { return true; }
    // Adds node to the running scene at the layer's z-order; the scene then owns it. Does nothing without a
    // scene.
    void addToCurrentScene(engine::NodePtr node, int layer);
    // 100 + layer for the layers 0 … 7, otherwise 0.
    static int getZOrderByType(int layer);
};
