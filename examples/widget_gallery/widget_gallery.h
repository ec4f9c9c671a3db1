// The widget gallery: one screen showing every widget with generated art, for looking at the engine's drawing
// and trying its touch handling: TrueType and bitmap-font labels with Chinese text, buttons in their normal,
// highlighted and disabled states, a slider, progress bars, a scroll view, a nine-slice panel, sprites
// (batched, flipped, tinted), a frame animation and a particle effect. Laid out for a 1136 × 640 design size.
#pragma once

#include <memory>
#include <string>

#include "engine/core/layer.h"
#include "engine/core/scene.h"

namespace engine {
class Label;
class ScrollView;
}  // namespace engine

namespace examples {

class WidgetGallery : public engine::Layer {
  public:
    // A scene holding the gallery; the generated font and particle files are written into workDir.
    static std::shared_ptr<engine::Scene> createScene(const std::string& workDir);
    static std::shared_ptr<WidgetGallery> create(const std::string& workDir) {
        return make<WidgetGallery>(workDir);
    }

    static constexpr float kWidth = 1136, kHeight = 640;

    explicit WidgetGallery(std::string workDir) : workDir_(std::move(workDir)) {}
    bool initContent() override;
    const char* typeName() const override { return "WidgetGallery"; }

    // The label that reports the last button pressed and the slider's value.
    engine::Label* statusLabel() const { return status_.get(); }
    engine::ScrollView* scrollView() const { return scroll_.get(); }

  private:
    void addCaption(const std::string& text, float x, float y);
    void buildTextPanel();
    void buildControls();
    void buildBars();
    void buildScrollView();
    void buildSprites();

    std::string workDir_;
    std::shared_ptr<engine::Label> status_;
    std::shared_ptr<engine::ScrollView> scroll_;
};

}  // namespace examples
