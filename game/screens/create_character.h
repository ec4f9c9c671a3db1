// Warrior selection, the first screen: every warrior of the role table as a card standing on a drifting
// landscape tinted by the time of day, and the enter button that goes on to battlefield selection with the
// selected warrior (or offers to buy it when it is not owned). When the screen has come up it refuses to go
// on if the device clock lies before the last login reward; otherwise it starts the version check. The gold
// plate in the upper left shows what the player can spend before any price is asked.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/layer.h"
#include "engine/widgets/button.h"
#include "game/data/asset_manifest.h"
#include "game/screens/single_character.h"
#include "game/ui/common_money_bar.h"

class CreateCharacter : public engine::Layer {
  public:
    static std::shared_ptr<CreateCharacter> create() { return make<CreateCharacter>(); }
    // Drops this screen's sheet and the textures nothing uses any more; the standing sheets stay cached.
    ~CreateCharacter() override;

    // Landscape, foreground, tint, enter button and one card per warrior; the free warriors start selected.
    bool initContent() override;
    // Observes "UnselectAllSingleCharacter" and "noticeUpdateMoney" and starts this screen's music.
    void onEnter() override;
    // The clock check, then the version check.
    void onEnterTransitionDidFinish() override;
    // Removes the children, stops observing and forgets the cards.
    void onExit() override;
    const char* typeName() const override { return "CreateCharacter"; }

    // The enter button: battlefield selection for an owned warrior, else the purchase question.
    void startGame();
    // Deselects every card.
    void unselectAll();
    // The tint of the landscape for a part of the day (TimeType); values other than 0, 2 and 3 get evening's.
    static engine::Color4B getColor(int timeType);

    const std::vector<std::shared_ptr<SingleCharacter>>& getCards() const { return cards_; }
    // The card of a warrior, or null.
    SingleCharacter* getCard(int roleId) const;
    engine::Button* getEnterButton() const { return enterButton_.get(); }
    engine::ColorLayer* getTint() const { return tint_.get(); }
    CommonMoneyBar* getMoneyBar() const { return moneyBar_.get(); }
    // Where the gold plate stands, from the window's upper left corner.
    static constexpr engine::Vec2 kMoneyBarInset{40, 50};

    // The images this screen shows (its sheets' pictures, the landscape and the cards' skill sheets), to
    // decode ahead of it.
    static std::vector<std::string> getImages();

    static constexpr const char* kSheet = assets::kCreateCharacterSheet.plist;

  private:
    std::vector<std::shared_ptr<SingleCharacter>> cards_;
    engine::ButtonPtr enterButton_;
    std::shared_ptr<engine::ColorLayer> tint_;
    std::shared_ptr<CommonMoneyBar> moneyBar_;
};
