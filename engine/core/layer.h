// Layers: full-window nodes that can receive touches (targeted or standard) and keyboard/gamepad input, and
// the colour layer that fills its box with one colour.
#pragma once

#include <vector>

#include "engine/core/input_listener.h"
#include "engine/core/node.h"
#include "engine/core/touch.h"

namespace engine {

class Layer : public Node {
  public:
    enum class TouchMode { Standard, Targeted };

    static std::shared_ptr<Layer> create() { return make<Layer>(); }
    bool init() override;
    const char* typeName() const override { return "Layer"; }

    // Touch registration happens when the layer enters the stage, before its children enter, so children
    // registered with the same priority are asked first.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode m) { touchMode_ = m; }
    void setTouchPriority(int p);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool s) { swallows_ = s; }
    void setInputEnabled(bool on);

    virtual bool onTouchBegan(Touch* t) {
        (void)t;
        return false;
    }
    virtual void onTouchMoved(Touch* t) { (void)t; }
    virtual void onTouchEnded(Touch* t) { (void)t; }
    virtual void onTouchCancelled(Touch* t) { onTouchEnded(t); }
    virtual void onTouchesBegan(const std::vector<Touch*>& t) { (void)t; }
    virtual void onTouchesMoved(const std::vector<Touch*>& t) { (void)t; }
    virtual void onTouchesEnded(const std::vector<Touch*>& t) { (void)t; }
    virtual void onTouchesCancelled(const std::vector<Touch*>& t) { onTouchesEnded(t); }
    virtual void onInput(const InputEvent& ev) { (void)ev; }

    void onEnter() override;
    void onExit() override;

  protected:
    void registerTouches();
    void registerInput();

  private:
    bool touchEnabled_ = false;
    bool inputEnabled_ = false;
    bool swallows_ = false;
    TouchMode touchMode_ = TouchMode::Standard;
    int touchPriority_ = 0;
};

class ColorLayer : public Layer {
  public:
    static std::shared_ptr<ColorLayer> create(Color4B c) { return make<ColorLayer>(c); }
    static std::shared_ptr<ColorLayer> create(Color4B c, float w, float h) {
        return make<ColorLayer>(c, Size(w, h));
    }
    explicit ColorLayer(Color4B c) : fill_(c) {}
    ColorLayer(Color4B c, Size s) : fill_(c), explicitSize_(true), initialSize_(s) {}
    bool init() override;
    void draw(DrawContext& ctx) override;
    const char* typeName() const override { return "ColorLayer"; }

  private:
    Color4B fill_;
    bool explicitSize_ = false;
    Size initialSize_;
};

}  // namespace engine
