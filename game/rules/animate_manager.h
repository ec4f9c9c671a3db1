// The uniform pop-in and shrink-away scale tweens of pop-ups, tips and panels.
#pragma once

#include "engine/core/node.h"
#include "game/data/singleton.h"

class AnimateManager : public Singleton<AnimateManager> {
  public:
    bool init() { return true; }

    // Pops the node in (0.2 → 1.2 → 1.0), holds it 2 s, then removes it from its parent.
    void showScaleAnimate(engine::Node* node);
    // Pops the node in (0.2 → 1.2 → 1.0) and leaves it.
    void showAnimate(engine::Node* node);
    // Grows the node to 1.2, shrinks it to 0.1, then removes it from its parent.
    void hideAnimate(engine::Node* node);
};
