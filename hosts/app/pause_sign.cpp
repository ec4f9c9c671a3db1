// The pause sign drawn over the last frame of the scene.
#include "pause_sign.h"

#include "engine/core/director.h"
#include "engine/core/layer.h"
#include "engine/widgets/label.h"

namespace {
constexpr engine::Color4B kVeil{0, 0, 0, 150};
constexpr float kTitleSize = 48, kHintSize = 24, kGap = 44;
}  // namespace

void PauseSign::show(engine::SdlRenderer& backend, SDL_Renderer* renderer) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    // Made for each showing, which is rare, so it always fits the design size of the moment.
    auto veil = engine::ColorLayer::create(kVeil, win.width, win.height);
    auto title = engine::Label::create(kTitle, "", kTitleSize);
    auto hint = engine::Label::create(kHint, "", kHintSize);
    if (title) {
        title->setPosition(win.width / 2, win.height / 2 + kGap / 2);
        veil->addChild(title);
    }
    if (hint) {
        hint->setPosition(win.width / 2, win.height / 2 - kGap);
        veil->addChild(hint);
    }
    director->drawScene();
    engine::RenderQueue queue = director->lastQueue();
    engine::DrawContext ctx{queue, engine::AffineTransform::identity(), 1.0f};
    veil->visit(ctx);
    backend.render(queue);
    SDL_RenderPresent(renderer);
}
