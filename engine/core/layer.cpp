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
        input->add(this, [this](const InputEvent& ev) { onInput(ev); });
    } else {
        input->remove(this);
    }
}

void Layer::registerTouches() {
    TouchDispatcher* d = Director::getInstance()->getTouchDispatcher();
    if (touchMode_ == TouchMode::Targeted) {
        d->addTargeted(this, touchPriority_, swallows_,
                       {[this](Touch& t) { return onTouchBegan(&t); }, [this](Touch& t) { onTouchMoved(&t); },
                        [this](Touch& t) { onTouchEnded(&t); }, [this](Touch& t) { onTouchCancelled(&t); }});
    } else {
        d->addStandard(this, touchPriority_,
                       {[this](const std::vector<Touch*>& t) { onTouchesBegan(t); },
                        [this](const std::vector<Touch*>& t) { onTouchesMoved(t); },
                        [this](const std::vector<Touch*>& t) { onTouchesEnded(t); },
                        [this](const std::vector<Touch*>& t) { onTouchesCancelled(t); }});
    }
}

void Layer::onEnter() {
    // Registered before the children enter, so children with the same priority are asked first.
    if (touchEnabled_) registerTouches();
    if (inputEnabled_) Director::getInstance()->getInputDispatcher()->add(this, [this](const InputEvent& ev) { onInput(ev); });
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
