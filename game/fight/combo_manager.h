// Counts the strokes that reach at least one soldier in quick succession and shows the run as "combo" text
// that fades out when the player pauses: a run goes on while such strokes follow each other within 0.8 s.
#pragma once

#include <memory>

#include "game/data/singleton.h"

namespace engine {
class BitmapLabel;
}
class ComboLayer;

class ComboManager : public Singleton<ComboManager> {
  public:
    // A run lasts while counted strokes come this close together.
    static constexpr float kHoldSeconds = 0.5f;
    static constexpr float kFadeSeconds = 0.3f;

    bool init() { return true; }

    // One more stroke that reached a soldier, at its attack multiple.
    void showCombo(int multiple);
    // The run ended (the label has faded out).
    void hideComboLabel();
    // The layer left the stage: forget it and its label.
    void removeLayer();

    int getCount() const { return count_; }
    // The combo label, or null before the first counted stroke of a scene.
    engine::BitmapLabel* getLabel() const { return label_.get(); }

  private:
    friend class Singleton<ComboManager>;
    ComboManager() = default;

    std::weak_ptr<ComboLayer> layer_;
    std::shared_ptr<engine::BitmapLabel> label_;
    int count_ = 0;
};
