// A battlefield card.
#include "game/screens/single_scene_frame.h"

#include <cstdio>

#include "game/data/asset_manifest.h"
#include "game/data/scene_rule.h"
#include "game/data/string_utils.h"
#include "game/data/title_rule.h"
#include "game/record/user_data.h"
#include "game/screens/help_facade.h"
#include "game/ui/button_utils.h"
#include "game/ui/text_style.h"

using namespace engine;

bool SingleSceneFrame::initContent() {
    SceneRule* scenes = SceneRule::getInstance();
    auto frame = Sprite::createWithSpriteFrameName("chapter_frame.png");
    frame->setPosition(0, 0);
    addChild(frame);

    miniMap_ = Sprite::create(assets::miniMap(battlefieldId_));
    miniMap_->setPosition(12, 5);
    addChild(miniMap_);

    const int needLevel = scenes->getSceneNeedLevel(battlefieldId_);
    locked_ = UserData::getInstance()->getTitleLevel() < needLevel;
    char text[64];
    if (locked_) {
        miniMap_->setColor({100, 100, 100});
        plaque_ = Sprite::createWithSpriteFrameName("chapter_needLevelBg.png");
        plaque_->setPosition(-120, 0);
        addChild(plaque_);
        std::snprintf(text, sizeof text, "Lv%d", needLevel);
        levelLabel_ = Label::create(text, "", 18);
        if (!levelLabel_) return false;
        levelLabel_->setColor({255, 255, 0});
        TextStyle::lightText(*levelLabel_);
        levelLabel_->setPosition(55, 30);
        plaque_->addChild(levelLabel_);
        const std::string opens = TitleRule::getInstance()->getTitleNameByLevel(needLevel) + "开启";
        titleLabel_ = BitmapLabel::create(StringUtils::addEnter(opens), assets::kTitle2Font);
        if (!titleLabel_) return false;
        titleLabel_->setPosition(21, 110);
        plaque_->addChild(titleLabel_);
    } else {
        helpButton_ = ButtonUtils::getInstance()->createButton("common_helpBtn.png", Size(75, 81), "", 22,
                                                               {255, 255, 255});
        if (!helpButton_) return false;
        helpButton_->setPosition(180, -108);
        helpButton_->addHandler(ControlEvent::TouchUpInside,
                                [this](Control*, ControlEvent) { helpHandler(); });
        addChild(helpButton_);
    }

    std::snprintf(text, sizeof text, "%d倍", scenes->getSceneMagnification(battlefieldId_));
    magnification_ = BitmapLabel::create(text, assets::kTitleFont);
    if (!magnification_) return false;
    magnification_->setPosition(150, 108);
    addChild(magnification_);
    return true;
}

void SingleSceneFrame::helpHandler() {
    HelpFacade::getInstance()->open(battlefieldId_);
}
