// The settings panel: music and effect volume sliders that write the settings store and change the volume at
// once, and a row of round buttons (replay the tutorial, the encyclopedia inside a fight, contact, credits).
// A tab in its upper left corner turns the volume page into the page of the player's gold account and back.
// It is modal: it claims every touch that its own widgets do not take.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/layer.h"
#include "engine/widgets/button.h"
#include "engine/widgets/slider.h"
#include "game/data/asset_manifest.h"
#include "game/data/guide_step.h"
#include "game/screens/gold_account_page.h"

class GameSet : public engine::Layer {
  public:
    static std::shared_ptr<GameSet> create(bool inFight) { return make<GameSet>(inFight); }
    explicit GameSet(bool inFight) : inFight_(inFight) {}
    ~GameSet() override;

    // A modal layer: priority-0 targeted touches, swallowed.
    bool init() override;
    // Dimming, frame, title, sliders and the round buttons.
    bool initContent() override;
    // Moves the origin to the window centre and registers the encyclopedia button for the tutorial.
    void onEnter() override;
    // Removes the children and flushes the settings store.
    void onExit() override;
    // Claims every touch.
    bool onTouchBegan(engine::Touch* t) override;
    const char* typeName() const override { return "GameSet"; }

    // Closes the panel through its facade (resuming the fight).
    void close();
    // The sliders: store the value and apply it to the music or the effects.
    void musicCallBack(engine::Slider* slider, engine::ControlEvent event);
    void soundCallBack(engine::Slider* slider, engine::ControlEvent event);
    // Tutorial, encyclopedia, contact, credits.
    void btn1Handler();
    void btn2Handler();
    void btn3Handler();
    void btn4Handler();

    // Shows the gold account page (brought up to date) in place of the volume page, or the volume page again.
    void showAccount(bool shown);
    bool isShowingAccount() const { return accountPage_ && accountPage_->isVisible(); }

    bool isInFight() const { return inFight_; }
    engine::Slider* getMusicSlider() const { return musicSlider_.get(); }
    engine::Slider* getSoundSlider() const { return soundSlider_.get(); }
    engine::Button* getCloseButton() const { return closeBtn_.get(); }
    engine::Button* getGuideButton() const { return guideBtn_.get(); }
    engine::Button* getWikiButton() const { return wikiBtn_.get(); }
    engine::Button* getContactButton() const { return contactBtn_.get(); }
    engine::Button* getProducerButton() const { return producerBtn_.get(); }
    engine::Button* getAccountButton() const { return accountBtn_.get(); }
    GoldAccountPage* getAccountPage() const { return accountPage_.get(); }
    static constexpr const char* kAccountTabText = "账目";
    static constexpr const char* kVolumeTabText = "音量";

    static constexpr const char* kSheet = assets::kGameSetSheet.plist;
    static constexpr const char* kMusicKey = "gameSetMusicVolume";
    static constexpr const char* kSoundKey = "gameSetSoundVolume";
    static constexpr float kDefaultVolume = 0.5f;
    // The tint of a slider's track beside its filled part.
    static constexpr engine::Color3B kEmptyTrack{96, 72, 48};

  private:
    engine::SliderPtr createSlider(const char* key, engine::Vec2 position);
    engine::ButtonPtr addRoundButton(const char* frame, engine::Size size, float x,
                                     void (GameSet::*handler)());
    // The account page, hidden, and the tab that switches to it.
    bool addAccountPage();

    bool inFight_ = false;
    engine::Node* background_ = nullptr;
    engine::SliderPtr musicSlider_, soundSlider_;
    engine::ButtonPtr closeBtn_, guideBtn_, wikiBtn_, contactBtn_, producerBtn_, accountBtn_;
    std::shared_ptr<GoldAccountPage> accountPage_;
    // The volume page's panel, labels and sliders, hidden while the account shows.
    std::vector<engine::Node*> volumePage_;
};
