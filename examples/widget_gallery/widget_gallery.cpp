// The gallery's layout.
#include "examples/widget_gallery/widget_gallery.h"

#include <cmath>
#include <cstdio>

#include "engine/core/action_composite.h"
#include "engine/core/action_interval.h"
#include "engine/core/animation.h"
#include "engine/resources/sprite_frame_cache.h"
#include "engine/widgets/bitmap_label.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/nine_slice_sprite.h"
#include "engine/widgets/particle_system.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/sprite_batch.h"
#include "examples/widget_gallery/gallery_art.h"

namespace examples {
using namespace engine;

namespace {
// Builds the gallery screen once, section by section, on fixed coordinates. The art is generated
// first, because the sections look up its pictures and frames by name and read its font and
// particle file from the working directory. Each section creates its widgets, sets them up and
// adds them to the gallery, and the order of adding decides what lies on top. Afterwards the
// screen changes only through what was attached here: control handlers that write to a shared
// status label, a scheduled gauge update and a repeating animation.
const Color3B kInk{70, 45, 30};
const char* const kFace = "Arial";  // any family name gets the default CJK face
}  // namespace

// The scene is returned even when the gallery could not be created; it is then empty.
std::shared_ptr<Scene> WidgetGallery::createScene(const std::string& workDir) {
    auto scene = Scene::create();
    if (auto gallery = create(workDir)) scene->addChild(gallery);
    return scene;
}

// The art must come before the build calls, which use its names and files. The background gets
// order -1, so it stays behind everything added at the default order.
bool WidgetGallery::initContent() {
    GalleryArt::generate(workDir_);
    setContentSize({kWidth, kHeight});
    addChild(ColorLayer::create({214, 196, 160, 255}, kWidth, kHeight), -1);
    auto title = Label::create("Tessarind 控件一览  widget gallery", kFace, 30);
    title->setColor(kInk);
    title->setPosition(kWidth / 2, 612);
    addChild(title);
    buildTextPanel();
    buildControls();
    buildBars();
    buildScrollView();
    buildSprites();
    return true;
}

// Captions are not kept in members; the gallery owns them as children once they are added.
void WidgetGallery::addCaption(const std::string& text, float x, float y) {
    auto l = Label::create(text, kFace, 16);
    l->setColor({110, 80, 60});
    l->setPosition(x, y);
    addChild(l);
}

void WidgetGallery::buildTextPanel() {
    auto panel = NineSliceSprite::create(GalleryArt::kPanel);
    panel->setPreferredSize({540, 220});
    panel->setPosition(290, 470);
    addChild(panel);
    addCaption("九宫格面板 nine-slice panel · TrueType 文字 · 位图字体 bitmap font", 290, 563);
    // The text box is 500 wide in a 540 panel at the same x, which leaves 20 on each side. The
    // fixed width is what makes the long line wrap.
    auto text = Label::create(
        "您的每一个意见，我们都会认真去对待！谢谢您的支持！Long lines wrap inside the box, Chinese text "
        "included.",
        kFace, 22, {500, 100}, TextHAlignment::Left, TextVAlignment::Top);
    text->setColor({20, 20, 20});
    text->setPosition(290, 488);
    addChild(text);
    // Bitmap text can only show characters that were packed into the font, so a new character here
    // must also go into kFontCharacters.
    auto gold = BitmapLabel::create("斩 +1234 连击x5", GalleryArt::fontPath(workDir_));
    gold->setPosition(290, 405);
    addChild(gold);
}

// The status label is created before the controls because their handlers capture it, and it is
// added to the tree after the buttons.
void WidgetGallery::buildControls() {
    status_ = Label::create("点击按钮试试 (tap a button)", kFace, 18);
    status_->setColor(kInk);
    status_->setPosition(860, 470);
    // The x values also serve as keys: the tests at the end of the loop pick the highlighted and
    // the disabled button by position, so moving a button means changing its test as well.
    struct Desc {
        const char* title;
        const char* caption;
        float x;
    } specs[] = {
        {"确定", "正常 normal", 700}, {"高亮", "高亮 highlighted", 860}, {"禁用", "禁用 disabled", 1020}};
    for (const auto& s : specs) {
        // Each button gets background nodes of its own, since a node can hang under only one
        // parent.
        auto b = Button::create(s.title, kFace, 24, NineSliceSprite::create(GalleryArt::kButtonNormal));
        b->setBackgroundForState(NineSliceSprite::create(GalleryArt::kButtonPressed),
                                 Control::State::Highlighted);
        b->setBackgroundForState(NineSliceSprite::create(GalleryArt::kButtonDisabled),
                                 Control::State::Disabled);
        b->setTitleColorForState({255, 240, 200}, Control::State::Normal);
        b->setTitleColorForState({200, 196, 190}, Control::State::Disabled);
        b->setPreferredSize({140, 56});
        b->setPosition(s.x, 545);
        std::weak_ptr<Label> status = status_;
        std::string title = s.title;
        // The handler holds the label weakly, so it neither keeps the label alive nor touches it
        // once it is gone. The title is copied into a string that the handler owns.
        b->addHandler(ControlEvent::TouchUpInside, [status, title](Control*, ControlEvent) {
            if (auto l = status.lock()) l->setString("按下了：" + title + " (up inside)");
        });
        addChild(b);
        addCaption(s.caption, s.x, 505);
        if (s.x == 860) b->setHighlighted(true);  // shown held down
        if (s.x == 1020) b->setEnabled(false);
    }
    addChild(status_);

    auto slider =
        Slider::create(Sprite::create(GalleryArt::kSliderTrack), Sprite::create(GalleryArt::kSliderFill),
                       Sprite::create(GalleryArt::kSliderThumb));
    slider->setPosition(860, 420);
    std::weak_ptr<Label> status = status_;
    // The cast holds because this handler is attached to a slider only. A value of 0.6 is shown as
    // 60%.
    slider->addHandler(ControlEvent::ValueChanged, [status](Control* c, ControlEvent) {
        char text[64];
        std::snprintf(text, sizeof text, "滑动条 slider: %.0f%%",
                      static_cast<double>(static_cast<Slider*>(c)->getValue() * 100));
        if (auto l = status.lock()) l->setString(text);
    });
    slider->setValue(0.6f);
    addChild(slider);
    addCaption("滑动条 slider", 860, 390);
}

void WidgetGallery::buildBars() {
    auto frame = Sprite::create(GalleryArt::kBarFrame);
    frame->setPosition(800, 330);
    addChild(frame);
    // The bar sits at (156, 16), the centre of the 312 by 32 frame picture. With the midpoint at
    // the left and change along x only, 70 percent shows 210 of its 300 pixels.
    auto bar = ProgressBar::create(Sprite::create(GalleryArt::kBarFill));
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(70);
    bar->setPosition(156, 16);
    frame->addChild(bar);
    addCaption("进度条 progress bar: 70% left to right", 800, 300);

    // The same picture, darkened, serves as the empty gauge. The live one is its child at (20,
    // 60), the centre of the 40 by 120 picture, so the two coincide.
    auto backing = Sprite::create(GalleryArt::kGaugeFill);
    backing->setColor({90, 90, 90});
    backing->setPosition(1060, 340);
    addChild(backing);
    auto gauge = ProgressBar::create(Sprite::create(GalleryArt::kGaugeFill));
    gauge->setMidpoint({0, 0});
    gauge->setBarChangeRate({0, 1});
    gauge->setPosition(20, 60);
    backing->addChild(gauge);
    // The gauge fills and empties over and over.
    gauge->schedule("gallery.fill", 0, [g = gauge.get(), t = 0.0f](float dt) mutable {
        t += dt;
        // A triangle wave with a period of four seconds: 50 percent after one second, 100 after
        // two, 50 again after three and 0 at four.
        float phase = std::fmod(t / 4, 1.0f);
        g->setPercentage((phase < 0.5f ? phase : 1 - phase) * 200);
    });
    addCaption("bottom to top", 1060, 265);
}

void WidgetGallery::buildScrollView() {
    addCaption("横向滚动视图 horizontal scroll view (drag it)", 320, 322);
    scroll_ = ScrollView::create({600, 130});
    scroll_->setPosition(20, 180);
    // The frame is added before the scroll view and so lies behind it. The view spans 20 to 620
    // and 180 to 310, so its centre is the frame's position, and the frame shows 6 pixels on every
    // side.
    auto frame = NineSliceSprite::create(GalleryArt::kPanel);
    frame->setPreferredSize({612, 142});
    frame->setPosition(320, 245);
    frame->setColor({200, 180, 150});
    addChild(frame);
    const int cards = 10;
    for (int i = 0; i < cards; ++i) {
        auto card = NineSliceSprite::create(GalleryArt::kButtonNormal);
        card->setPreferredSize({120, 110});
        // Cards are 120 wide at a step of 140, leaving gaps of 20. The first covers 10 to 130 and
        // the last 1270 to 1390, which fits the content width of 1400 set below.
        card->setPosition(70.0f + static_cast<float>(140 * i), 65);
        auto number = BitmapLabel::create(std::to_string(i + 1) + "倍", GalleryArt::fontPath(workDir_));
        number->setPosition(60, 70);
        card->addChild(number);
        auto name = Label::create("第" + std::to_string(i + 1) + "关", kFace, 18);
        name->setColor({255, 240, 200});
        name->setPosition(60, 28);
        card->addChild(name);
        scroll_->getContainer()->addChild(card);
    }
    scroll_->getContainer()->setContentSize({140.0f * cards, 130});
    // Shifts the content 70 to the left, so the view opens on content x 70 to 670 with the first
    // card cut in half.
    scroll_->setContentOffset({-70, 0});
    addChild(scroll_);
}

void WidgetGallery::buildSprites() {
    addCaption("精灵批次 sprite batch · 翻转 flip · 着色 tint", 320, 140);
    // The coins all use the picture the batch was made from, which is what lets them be drawn
    // together. Their positions are relative to the batch, so the last one stands at x = 80 + 240
    // = 320.
    auto batch = SpriteBatch::create(GalleryArt::kCoin, 6);
    batch->setPosition(80, 90);
    for (int i = 0; i < 6; ++i) {
        auto coin = Sprite::create(GalleryArt::kCoin);
        coin->setPosition(48.0f * static_cast<float>(i), 0);
        // Sizes grow from 1.0 to 1.5, that is from 40 to 60 pixels, while the spacing stays 48, so
        // the larger coins overlap.
        coin->setScale(1 + 0.1f * static_cast<float>(i));
        batch->addChild(coin);
    }
    addChild(batch);
    auto pennant = Sprite::create(GalleryArt::kPennant);
    pennant->setPosition(390, 90);
    addChild(pennant);
    auto flipped = Sprite::create(GalleryArt::kPennant);
    flipped->setFlippedX(true);
    flipped->setPosition(440, 90);
    addChild(flipped);
    auto tinted = Sprite::create(GalleryArt::kCoin);
    tinted->setColor({120, 200, 255});
    tinted->setOpacity(180);
    tinted->setRotation(30);
    tinted->setScale(1.4f);
    tinted->setPosition(500, 90);
    addChild(tinted);
    auto slice = NineSliceSprite::create(GalleryArt::kPanel);
    slice->setPreferredSize({60, 40});
    slice->setPosition(580, 90);
    addChild(slice);

    // Fetches the frames by the names under which the art generator registered them; the name
    // format and the count must agree with it.
    std::vector<SpriteFramePtr> frames;
    for (int i = 0; i < GalleryArt::kCoinFrames; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%s%04d.png", GalleryArt::kCoinFramePrefix, i);
        frames.push_back(SpriteFrameCache::getInstance()->spriteFrameByName(name));
    }
    auto spinner = Sprite::createWithSpriteFrame(frames.front());
    spinner->setPosition(760, 170);
    // Eight frames of 0.08 seconds make a cycle of 0.64 seconds, repeated without end.
    spinner->runAction(RepeatForever::create(Animate::create(Animation::create(frames, 0.08f))));
    addChild(spinner);
    addCaption("帧动画 frame animation", 760, 120);

    // The hearth is added before the fire, so the particles are drawn over it.
    auto hearth = NineSliceSprite::create(GalleryArt::kPanel);
    hearth->setPreferredSize({110, 30});
    hearth->setColor({90, 70, 55});
    hearth->setPosition(960, 125);
    addChild(hearth);
    // If no particle system can be made from the file, the fire is left out and the rest of the
    // section is still built.
    if (auto fire = ParticleSystem::create(GalleryArt::particlePath(workDir_))) {
        fire->setPosition(960, 135);
        addChild(fire);
    }
    addCaption("粒子 particles", 960, 100);
}

}  // namespace examples
