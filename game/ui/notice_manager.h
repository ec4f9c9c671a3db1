// Banner notices: a node (usually a plate with a bitmap-font caption) that shoots in from the left edge,
// stays for a while and shoots out past the right edge, then removes itself. Banners are fire-and-forget and
// may overlap; the fight announces generals, troop columns and skills with them.
#pragma once

#include <string>

#include "engine/core/geometry.h"
#include "engine/core/node.h"
#include "game/data/singleton.h"

class NoticeManager : public Singleton<NoticeManager> {
  public:
    bool init() { return true; }

    // Slides node in to position, holds it delay seconds and slides it out, on the pop-up layer.
    void showNotice(engine::Vec2 position, engine::NodePtr node, float delay);
    // Builds a plate from backgroundImage with text in fontFile at its centre + textOffset and slides it so
    // that the caption's centre comes to rest on position.
    void showNotice(engine::Vec2 position, float delay, std::string backgroundImage, std::string fontFile,
                    std::string text, engine::Vec2 textOffset);

    static constexpr float kStartX = -200, kEndX = 1300, kSlideSeconds = 0.1f, kEaseRate = 0.1f;
};
