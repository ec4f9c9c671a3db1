// The encyclopedia of one battlefield: a modal full-window panel with the battlefield's name and a freely
// scrolling row of entries, the player's warrior first and then the battlefield's soldiers by rising score.
// Closing it at the tutorial's last step shows the closing notice and ends the tutorial.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/layer.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"
#include "game/screens/single_help_npc.h"

class Help : public engine::Layer {
  public:
    static std::shared_ptr<Help> create(int battlefieldId) { return make<Help>(battlefieldId); }
    explicit Help(int battlefieldId) : battlefieldId_(battlefieldId) {}

    // A modal layer: priority-0 targeted touches, swallowed.
    bool init() override;
    // Frame, battlefield name, back button and the scrolling entries.
    bool initContent() override;
    // Claims every touch.
    bool onTouchBegan(engine::Touch* t) override;
    // Unregisters; closed by its back button at the tutorial's last step, it ends the tutorial.
    void onExit() override;
    const char* typeName() const override { return "Help"; }

    // The back button: removes the panel.
    void close();
    // The entries' actor ids in order: the current warrior, then the soldiers by rising score.
    static std::vector<int> getEntryIds(int battlefieldId);

    int getBattlefieldId() const { return battlefieldId_; }
    engine::Button* getBackButton() const { return backBtn_.get(); }
    engine::ScrollView* getScrollView() const { return scrollView_.get(); }
    const std::vector<std::shared_ptr<SingleHelpNpc>>& getEntries() const { return entries_; }

    static constexpr float kEntryWidth = 220, kViewWidth = 880, kViewHeight = 460;

  private:
    int battlefieldId_ = 0;
    bool closing_ = false;
    engine::ButtonPtr backBtn_;
    engine::ScrollViewPtr scrollView_;
    std::vector<std::shared_ptr<SingleHelpNpc>> entries_;
};
