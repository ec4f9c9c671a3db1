// An encyclopedia entry.
#include "game/screens/single_help_npc.h"

#include "engine/resources/sprite_frame_cache.h"
#include "engine/resources/texture_cache.h"
#include "engine/widgets/nine_slice_sprite.h"
#include "engine/widgets/sprite.h"
#include "game/data/asset_manifest.h"
#include "game/data/npc_rule.h"
#include "game/data/role_rule.h"
#include "game/data/skill_rule.h"
#include "game/data/string_utils.h"
#include "game/rules/role_status.h"
#include "game/ui/text_style.h"

using namespace engine;

SingleHelpNpc::~SingleHelpNpc() {
    if (sheet_.empty()) return;
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet_);
    TextureCache::getInstance()->removeUnused();
}

bool SingleHelpNpc::initContent() {
    const int stand = static_cast<int>(RoleStatus::stand), walk = static_cast<int>(RoleStatus::walk);
    std::string firstFrame, name, second, desc;
    Vec2 anchor;
    if (isWarrior_) {
        RoleRule* roles = RoleRule::getInstance();
        sheet_ = roles->getRoleImgPath(actorId_) + roles->getRoleFrameNameByRoleId(actorId_, stand, false) +
                 ".plist";
        firstFrame = roles->getRoleFirstFrameNameByRoleId(actorId_, stand);
        anchor = roles->getRoleAnchorPoint(actorId_);
        name = roles->getRoleName(actorId_);
        second = "技能：" + SkillRule::getInstance()->getSkillName(roles->getRoleSkillId(actorId_));
        desc = roles->getRoleDesc(actorId_);
    } else {
        NPCRule* npcs = NPCRule::getInstance();
        sheet_ =
            npcs->getNpcImgPath(actorId_) + npcs->getNpcFrameNameByNpcId(actorId_, walk, false) + ".plist";
        firstFrame = npcs->getNpcFirstFrameNameByNpcId(actorId_, walk);
        anchor = npcs->getNpcAnchorPoint(actorId_);
        name = npcs->getNpcName(actorId_);
        second = "分值：" + std::to_string(npcs->getNpcIntegral(actorId_));
        desc = npcs->getNpcDesc(actorId_);
    }

    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet_);
    // A missing picture leaves the entry's text readable.
    if (auto picture = Sprite::createWithSpriteFrameName(firstFrame)) {
        picture->setAnchorPoint(anchor);
        picture->setPosition(0, 10);
        addChild(picture);
    }

    auto box = NineSliceSprite::create(assets::kPanelImage);
    if (!box) return false;
    box->setPreferredSize({210, 140});
    box->setAnchorPoint({0.5f, 1.0f});
    box->setPosition(0, 0);
    addChild(box);
    nameLabel_ = addLine(box.get(), name, 24, TextVAlignment::Center, kNameColour, {105, 120});
    secondLabel_ = addLine(box.get(), second, 24, TextVAlignment::Center, {0, 0, 0}, {105, 100});
    descLabel_ = addLine(box.get(), "特征：" + desc, 100, TextVAlignment::Top, {0, 0, 0}, {105, 40});
    return nameLabel_ && secondLabel_ && descLabel_;
}

LabelPtr SingleHelpNpc::addLine(Node* box, const std::string& text, float height, TextVAlignment align,
                                Color3B color, Vec2 position) {
    LabelPtr label = Label::create(text, "", 16, Size(200, height), TextHAlignment::Left, align);
    if (!label) return nullptr;
    label->setColor(color);
    TextStyle::darkText(*label);
    label->setPosition(position);
    box->addChild(label);
    return label;
}
