// One entry of the encyclopedia: an actor's picture with a text box below it holding its name, its skill (the
// warrior) or its score (a soldier) and its description. It loads the one sprite sheet the picture needs and
// removes that sheet's frames again when it is destroyed.
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/widgets/label.h"

class SingleHelpNpc : public engine::Node {
  public:
    static std::shared_ptr<SingleHelpNpc> create(int actorId, bool isWarrior) {
        return make<SingleHelpNpc>(actorId, isWarrior);
    }
    SingleHelpNpc(int actorId, bool isWarrior) : actorId_(actorId), isWarrior_(isWarrior) {}
    ~SingleHelpNpc() override;

    // The picture and the text box with its three lines.
    bool initContent() override;
    const char* typeName() const override { return "SingleHelpNpc"; }

    // The name's colour: lacquer red dark enough to read on the parchment box.
    static constexpr engine::Color3B kNameColour{128, 16, 8};

    int getActorId() const { return actorId_; }
    bool isWarrior() const { return isWarrior_; }
    engine::Label* getNameLabel() const { return nameLabel_.get(); }
    engine::Label* getSecondLabel() const { return secondLabel_.get(); }
    engine::Label* getDescLabel() const { return descLabel_.get(); }

  private:
    engine::LabelPtr addLine(engine::Node* box, const std::string& text, float height,
                             engine::TextVAlignment align, engine::Color3B color, engine::Vec2 position);

    int actorId_ = 0;
    bool isWarrior_ = false;
    std::string sheet_;
    engine::LabelPtr nameLabel_, secondLabel_, descLabel_;
};
