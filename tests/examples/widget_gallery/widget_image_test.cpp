// Pictures of the widgets drawn by the offscreen backend: frames stored rotated and flipped sprites land the
// right way round, and a composite of single widgets and the whole gallery (drawn here and by the example
// program) match committed pictures within a tolerance.
//
// To regenerate the pictures after a deliberate change in drawing, run
//   TESSARIND_UPDATE_GOLDEN=1 build/tests/test_examples_widget_gallery --gtest_filter='WidgetImage*'
// and look at the new files in tests/examples/widget_gallery/golden/ before committing them.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/backends/sdl/offscreen_renderer.h"
#include "engine/core/director.h"
#include "engine/resources/texture_cache.h"
#include "engine/widgets/bitmap_label.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/nine_slice_sprite.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/widget_test_support.h"
#include "examples/widget_gallery/gallery_art.h"
#include "examples/widget_gallery/widget_gallery.h"

namespace {
using namespace engine;
using examples::GalleryArt;
using examples::WidgetGallery;

std::string goldenPath(const std::string& name) {
    return std::string(TESSARIND_SOURCE_DIR) + "/tests/examples/widget_gallery/golden/" + name;
}

SDL_Surface* loadRgba(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return rgba;
}

// Compares a picture file with the committed picture: the mean difference per channel stays small and at most
// 1 % of the pixels differ by more than 48 in some channel.
void expectFileMatchesGolden(const std::string& out, const std::string& name) {
    SDL_Surface* got = loadRgba(out);
    SDL_Surface* golden = loadRgba(goldenPath(name));
    ASSERT_NE(got, nullptr);
    ASSERT_NE(golden, nullptr) << goldenPath(name);
    ASSERT_EQ(got->w, golden->w);
    ASSERT_EQ(got->h, golden->h);
    double sum = 0;
    long bad = 0;
    for (int y = 0; y < got->h; ++y) {
        for (int x = 0; x < got->w; ++x) {
            const auto* a = static_cast<const uint8_t*>(got->pixels) + y * got->pitch + x * 4;
            const auto* b = static_cast<const uint8_t*>(golden->pixels) + y * golden->pitch + x * 4;
            int worst = 0;
            for (int k = 0; k < 4; ++k)
                sum += std::abs(a[k] - b[k]), worst = std::max(worst, std::abs(a[k] - b[k]));
            bad += worst > 48;
        }
    }
    double pixels = static_cast<double>(got->w) * got->h;
    EXPECT_LT(sum / (pixels * 4), 3.0) << "mean difference against " << name << " (this run: " << out << ")";
    EXPECT_LT(static_cast<double>(bad) / pixels, 0.01)
        << "pixels far off against " << name << " (this run: " << out << ")";
    SDL_FreeSurface(got);
    SDL_FreeSurface(golden);
}

// Compares the frame with the committed picture (or writes it there, with TESSARIND_UPDATE_GOLDEN set).
void expectMatchesGolden(const OffscreenRenderer& r, const std::string& name, const std::string& workDir) {
    if (std::getenv("TESSARIND_UPDATE_GOLDEN")) {
        std::filesystem::create_directories(std::filesystem::path(goldenPath(name)).parent_path());
        ASSERT_TRUE(r.savePng(goldenPath(name)));
        GTEST_SKIP() << "wrote " << goldenPath(name);
    }
    std::string out = workDir + name;
    ASSERT_TRUE(r.savePng(out));
    expectFileMatchesGolden(out, name);
}

class WidgetImageTest : public testing::Test {
  protected:
    void SetUp() override {
        root_ = widget_test::freshResourceRoot();
        ASSERT_TRUE(GalleryArt::generate(root_));
    }
    void TearDown() override {
        Director::getInstance()->setRenderer(nullptr);
        widget_test::resetDirector();
    }
    // Runs the scene for some frames at the design size and draws the last one into r.
    void run(std::shared_ptr<Scene> scene, OffscreenRenderer& r, Size design, int frames) {
        Director* d = Director::getInstance();
        d->setDesignResolutionSize(design);
        d->runWithScene(std::move(scene));
        for (int i = 1; i < frames; ++i) d->step(1.0f / 60);
        // The fonts' pages come from the texture loader; the frame drawn shows them.
        TextureCache::getInstance()->waitForLoads();
        d->setRenderer(&r);
        d->step(1.0f / 60);
    }
    std::string root_;
};

TEST_F(WidgetImageTest, RotatedFramesAndFlipsLandTheRightWayRound) {
    // A picture red on its left half and blue on its right, stored turned clockwise: red on top, blue below.
    std::vector<uint8_t> px(2 * 4 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 2; ++x) {
            uint8_t* p = &px[engine::rgbaOffset(x, y, 2)];
            p[0] = y < 2 ? 255 : 0, p[1] = 0, p[2] = y < 2 ? 0 : 255, p[3] = 255;
        }
    }
    auto frame = std::make_shared<SpriteFrame>();
    frame->texture = std::make_shared<Texture>(2, 4, px, "stored turned");
    frame->rect = Rect(0, 0, 4, 2);
    frame->rotated = true;
    frame->originalSize = {4, 2};
    auto scene = Scene::create();
    auto upright = Sprite::createWithSpriteFrame(frame);
    upright->setScale(20);
    upright->setPosition(60, 100);
    auto mirrored = Sprite::createWithSpriteFrame(frame);
    mirrored->setScale(20);
    mirrored->setFlippedX(true);
    mirrored->setPosition(160, 100);
    scene->addChild(upright);
    scene->addChild(mirrored);
    OffscreenRenderer r(220, 160);
    ASSERT_TRUE(r.ok());
    run(scene, r, {220, 160}, 1);
    auto isRed = [](Color4B c) { return c.r > 200 && c.b < 50; };
    auto isBlue = [](Color4B c) { return c.b > 200 && c.r < 50; };
    EXPECT_TRUE(isRed(r.pixel(30, 60)));  // upright: red at the left
    EXPECT_TRUE(isBlue(r.pixel(90, 60)));
    EXPECT_TRUE(isBlue(r.pixel(130, 60)));  // mirrored: blue at the left
    EXPECT_TRUE(isRed(r.pixel(190, 60)));
}

TEST_F(WidgetImageTest, SingleWidgetsMatchTheirPicture) {
    auto scene = Scene::create();
    scene->addChild(ColorLayer::create({214, 196, 160, 255}));
    auto panel = NineSliceSprite::create(GalleryArt::kPanel);
    panel->setPreferredSize({150, 70});
    panel->setPosition(85, 155);
    scene->addChild(panel);
    auto text = Label::create("九宫格里的文字会自动换行", "Arial", 16, {130, 0}, TextHAlignment::Left);
    text->setColor({20, 20, 20});
    text->setPosition(85, 158);
    scene->addChild(text);
    auto gold = BitmapLabel::create("斩+12", GalleryArt::fontPath(root_));
    gold->setPosition(240, 160);
    scene->addChild(gold);

    auto button = Button::create("确定", "Arial", 20, NineSliceSprite::create(GalleryArt::kButtonNormal));
    button->setBackgroundForState(NineSliceSprite::create(GalleryArt::kButtonDisabled),
                                  Control::State::Disabled);
    button->setPreferredSize({100, 44});
    button->setPosition(70, 90);
    scene->addChild(button);
    auto disabled = Button::create("禁用", "Arial", 20, NineSliceSprite::create(GalleryArt::kButtonNormal));
    disabled->setBackgroundForState(NineSliceSprite::create(GalleryArt::kButtonDisabled),
                                    Control::State::Disabled);
    disabled->setPreferredSize({100, 44});
    disabled->setEnabled(false);
    disabled->setPosition(70, 35);
    scene->addChild(disabled);

    auto slider =
        Slider::create(Sprite::create(GalleryArt::kSliderTrack), Sprite::create(GalleryArt::kSliderFill),
                       Sprite::create(GalleryArt::kSliderThumb));
    slider->setScale(0.5f);
    slider->setValue(0.4f);
    slider->setPosition(240, 110);
    scene->addChild(slider);
    auto bar = ProgressBar::create(Sprite::create(GalleryArt::kGaugeFill));
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({0, 1});
    bar->setPercentage(30);
    bar->setScale(0.5f);
    bar->setPosition(300, 50);
    scene->addChild(bar);

    // Coins in a scroll view, the outer ones cut at its edges.
    auto view = ScrollView::create({110, 50});
    view->setPosition(140, 20);
    for (int i = 0; i < 4; ++i) {
        auto coin = Sprite::create(GalleryArt::kCoin);
        coin->setPosition(10.0f + static_cast<float>(40 * i), 25);
        view->getContainer()->addChild(coin);
    }
    scene->addChild(view);

    OffscreenRenderer r(320, 200);
    ASSERT_TRUE(r.ok());
    run(scene, r, {320, 200}, 1);
    expectMatchesGolden(r, "widgets.png", root_);
}

TEST_F(WidgetImageTest, GalleryMatchesItsPicture) {
    OffscreenRenderer r(1136, 640);
    ASSERT_TRUE(r.ok());
    run(WidgetGallery::createScene(root_ + "gallery/"), r, {WidgetGallery::kWidth, WidgetGallery::kHeight},
        90);
    expectMatchesGolden(r, "gallery.png", root_);
}

// The example program, asked for a screenshot, draws the gallery's ninetieth frame offscreen as the scene
// above does, and ends well.
TEST_F(WidgetImageTest, TheProgramDrawsTheSamePicture) {
    const std::string out = root_ + "program.png";
    const std::string command = std::string(TESSARIND_WIDGET_GALLERY) + " --screenshot '" + out + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    expectFileMatchesGolden(out, "gallery.png");
}

}  // namespace
