// The framed background of the full-screen panels (battlefield selection, the encyclopedia): textured bands
// at the top and bottom, carved borders all round, a dark wooden middle panel between the bands, dividers and
// a title plate with the panel's title. It fills the window; its holder puts its own origin at the window
// centre and adds the frame at that origin, so the layout below is given relative to the window centre.
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"

class CommonBg : public engine::Node {
  public:
    static std::shared_ptr<CommonBg> create(const std::string& title) { return make<CommonBg>(title); }
    explicit CommonBg(std::string title) : title_(std::move(title)) {}

    bool initContent() override;
    const char* typeName() const override { return "CommonBg"; }

    static constexpr float kBandHeight = 115, kPanelInset = 7, kPanelHeight = 410;

  private:
    // A point given relative to the window centre, in this node's space.
    engine::Vec2 fromCentre(float x, float y) const;

    std::string title_;
};
