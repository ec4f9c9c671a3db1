// Layer touch and input registration, and the colour layer's fill.
#include "engine/core/layer.h"

#include "engine/core/director.h"

namespace engine {

bool Layer::init() {
    setAnchorPoint({0, 0});
    setContentSize(Director::getInstance()->getWinSize());
    return Node::init();
}

void Layer::setTouchEnabled(bool on) {
    if (on == touchEnabled_) return;
    touchEnabled_ = on;
    if (!isRunning()) return;
    if (on) {
        registerTouches();
    } else {
        Director::getInstance()->getTouchDispatcher()->remove(this);
    }
}

void Layer::setTouchPriority(int p) {
    touchPriority_ = p;
    if (touchEnabled_ && isRunning()) Director::getInstance()->getTouchDispatcher()->setPriority(this, p);
}

void Layer::setInputEnabled(bool on) {
    if (on == inputEnabled_) return;
    inputEnabled_ = on;
    if (!isRunning()) return;
    auto* input = Director::getInstance()->getInputDispatcher();
    if (on) {
        registerInput();
    } else {
        input->remove(this);
    }
}

void Layer::registerTouches() {
    // Each handler keeps the layer alive while it runs, so a layer may remove itself (or its scene) from its
    // own touch handler.
    TouchDispatcher* d = Director::getInstance()->getTouchDispatcher();
    auto alive = [this] { return weak_from_this().lock(); };
    if (touchMode_ == TouchMode::Targeted) {
        d->addTargeted(this, touchPriority_, swallows_,
                       {[this, alive](Touch& t) {
                            auto keep = alive();
                            return onTouchBegan(&t);
                        },
                        [this, alive](Touch& t) {
                            auto keep = alive();
                            onTouchMoved(&t);
                        },
                        [this, alive](Touch& t) {
                            auto keep = alive();
                            onTouchEnded(&t);
                        },
                        [this, alive](Touch& t) {
                            auto keep = alive();
                            onTouchCancelled(&t);
                        }});
    } else {
        d->addStandard(this, touchPriority_,
                       {[this, alive](const std::vector<Touch*>& t) {
                            auto keep = alive();
                            onTouchesBegan(t);
                        },
                        [this, alive](const std::vector<Touch*>& t) {
                            auto keep = alive();
                            onTouchesMoved(t);
                        },
                        [this, alive](const std::vector<Touch*>& t) {
                            auto keep = alive();
                            onTouchesEnded(t);
                        },
                        [this, alive](const std::vector<Touch*>& t) {
                            auto keep = alive();
                            onTouchesCancelled(t);
                        }});
    }
}

void Layer::registerInput() {
    Director::getInstance()->getInputDispatcher()->add(this, [this](const InputEvent& ev) {
        auto keep = weak_from_this().lock();
        onInput(ev);
    });
}

void Layer::onEnter() {
    // Registered before the children enter, so children with the same priority are asked first.
    if (touchEnabled_) registerTouches();
    if (inputEnabled_) registerInput();
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) Director::getInstance()->getTouchDispatcher()->remove(this);
    if (inputEnabled_) Director::getInstance()->getInputDispatcher()->remove(this);
    Node::onExit();
}

bool ColorLayer::init() {
    if (!Layer::init()) return false;
    if (explicitSize_) setContentSize(initialSize_);
    setColor({fill_.r, fill_.g, fill_.b});
    setOpacity(fill_.a);
    return true;
}

void ColorLayer::draw(DrawContext& ctx) {
    Color4B c = displayedColor(ctx);
    if (c.a == 0) return;
    Size s = getContentSize();
    Quad q;
    const Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
    for (int i = 0; i < 4; ++i) {
        q.v[i].pos = ctx.transform.apply(corners[i]);
        q.v[i].color = c;
    }
    ctx.queue.quads.push_back(q);
}

}  // namespace engine
