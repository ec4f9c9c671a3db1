// The titled pop-up box.
#include "game/ui/titled_box.h"

#include "engine/widgets/bitmap_label.h"
#include "game/data/asset_manifest.h"

using namespace engine;

namespace TitledBox {

SpritePtr create(const std::string& title, float plateShift) {
    auto box = Sprite::create(assets::kBoxBackgroundImage);
    if (!box) return nullptr;
    const Size size = box->getContentSize();
    auto plate = Sprite::createWithSpriteFrameName("common_titleBg.png");
    auto word = BitmapLabel::create(title, assets::kUiTitleFont);
    if (!plate || !word) return nullptr;
    plate->setPosition(size.width / 2 + plateShift, size.height);
    box->addChild(plate);
    const Size plateSize = plate->getContentSize();
    word->setPosition(plateSize.width / 2 - plateShift, plateSize.height / 2);
    plate->addChild(word);
    return box;
}

}  // namespace TitledBox
