// A scene: the root of what is on screen, sized to the design resolution.
#pragma once

#include "engine/core/node.h"

namespace engine {

class Scene : public Node {
  public:
    static std::shared_ptr<Scene> create() { return make<Scene>(); }
    bool init() override;
    const char* typeName() const override { return "Scene"; }
};

}  // namespace engine
