// Battlefield selection, the hub between fights: a framed screen with the battlefields as a horizontal
// carousel of cards that a swipe moves by exactly one card, a start button named after the centred
// battlefield, the back button to warrior selection, the settings button and the title and gold plates. When
// it has come up it resets the login week if a Saturday was missed, opens the login reward on a new day and,
// on the very first visit, offers the tutorial.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/layer.h"
#include "engine/widgets/button.h"
#include "engine/widgets/scroll_view.h"
#include "game/data/asset_manifest.h"
#include "game/data/guide_step.h"
#include "game/screens/single_scene_frame.h"
#include "game/ui/common_money_bar.h"
#include "game/ui/common_title_bar.h"

class Chapter : public engine::Layer, public engine::ScrollViewDelegate {
  public:
    static std::shared_ptr<Chapter> create() { return make<Chapter>(); }
    // Drops this screen's sheet and the textures nothing uses any more.
    ~Chapter() override;

    // Reads the battlefield ids, then builds the frame and the carousel.
    bool init() override;
    // Frame, back and settings buttons, title and gold plates; the layer's origin is the window centre.
    bool initContent() override;
    // The carousel on the remembered battlefield, and the start button.
    bool initScrollView();

    // Registers for touches (before the children), starts the music and observes "noticeUpdateMoney".
    void onEnter() override;
    // The login week, the login reward and the tutorial question.
    void onEnterTransitionDidFinish() override;
    // Unregisters, removes the children, forgets the cards and stops observing.
    void onExit() override;
    const char* typeName() const override { return "Chapter"; }

    // Claims every touch that reaches the layer; its end snaps the carousel.
    bool onTouchBegan(engine::Touch* t) override;
    void onTouchEnded(engine::Touch* t) override;

    // Starts the centred battlefield through the loading screen when the title level opens it; on a locked
    // one it tips which title opens it.
    void startGame();
    // Back to warrior selection.
    void onBack();
    // The settings panel, outside a fight.
    void openSet();
    // The tutorial fight, straight without the loading screen unless the fight's files are still arriving.
    void startGuide();
    // Refreshes the gold plate.
    void updateMoney();
    // Moves the carousel to the next, the previous or the same card, by where the content was released.
    void adjustScrollView();
    // Moves the carousel by a number of cards (the keyboard's left and right), stopping at its ends.
    void stepCarousel(int step);
    // Scales every card by its distance from the window's centre.
    void scrollViewDidScroll(engine::ScrollView* view) override;

    int getCurrentIndex() const { return currentIndex_; }
    const std::vector<int>& getBattlefieldIds() const { return ids_; }
    const std::vector<std::shared_ptr<SingleSceneFrame>>& getCards() const { return cards_; }
    engine::ScrollView* getScrollView() const { return scrollView_.get(); }
    engine::Button* getStartButton() const { return startButton_.get(); }
    engine::Button* getBackButton() const { return backButton_.get(); }
    engine::Button* getSetButton() const { return setButton_.get(); }
    CommonMoneyBar* getMoneyBar() const { return moneyBar_.get(); }
    CommonTitleBar* getTitleBar() const { return titleBar_.get(); }

    static constexpr int kCardPitch = 620;
    static constexpr int kSnapDistance = 100;
    // Points a second the carousel travels when it snaps.
    static constexpr float kSnapSpeed = 2000;
    static constexpr const char* kSheet = assets::kChapterSheet.plist;
    // The tip of the start button on a locked battlefield: the title and level that open it.
    static constexpr const char* kLockedTipFormat = "升至「%s」(Lv%d)即可开启此关卡";

  private:
    // The keyboard's scope: the back, settings and centred card's help buttons, and the start button.
    void initKeys();
    // The help button of the centred card; null on a locked one.
    engine::Button* centredHelpButton() const;
    // The content offset that centres the card at an index (10 left of the window centre).
    float offsetFor(int index) const;
    // Shows the current battlefield's name on the start button.
    void updateStartTitle();

    std::vector<int> ids_;
    int currentIndex_ = 0;
    std::vector<std::shared_ptr<SingleSceneFrame>> cards_;
    engine::NodePtr container_;
    engine::ScrollViewPtr scrollView_;
    engine::ButtonPtr startButton_, backButton_, setButton_;
    std::shared_ptr<CommonTitleBar> titleBar_;
    std::shared_ptr<CommonMoneyBar> moneyBar_;
};
