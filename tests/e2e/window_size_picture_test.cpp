// The picture in real windows of other sizes than the design size: the real tessarind on a private X display
// (drawing through OpenGL, with smooth filtering) opens a fight in an 800x450 and in a 1280x800 window, the
// settings panel is opened over it, and the panel (nine-slice frames, buttons, sliders, bitmap-font labels,
// all scaled) is compared with a committed picture within a tolerance. The panel stops the fight and covers
// it, so the picture does not depend on where the soldiers happen to be.
//
// To regenerate the pictures after a deliberate change in drawing, run
//   TESSARIND_UPDATE_GOLDEN=1 build/tests/test_e2e --gtest_filter='WindowSizePicture*'
// and look at tests/e2e/golden/settings_*.png before committing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include "x_session.h"

namespace {

using e2e::Picture;
using e2e::Rgb;

// The fight's map: bright open country in the upper left quarter.
bool showsTheMap(const Picture& p) {
    const Rgb field = p.mean(p.width / 40, p.height / 4, p.width / 4, p.height / 6);
    return field.r + field.g + field.b > 250;
}

// A rectangle of a picture as its own picture.
Picture crop(const Picture& p, int x, int y, int w, int h) {
    Picture out;
    out.width = w;
    out.height = h;
    out.rgb.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i) std::copy_n(p.at(x + i, y + j), 3, &out.rgb[out.offset(i, j)]);
    }
    return out;
}

std::optional<Picture> load(const e2e::fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return std::nullopt;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    if (!rgb) return std::nullopt;
    Picture p;
    p.width = rgb->w;
    p.height = rgb->h;
    p.rgb.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 3);
    for (int y = 0; y < p.height; ++y) {
        std::copy_n(static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch, p.width * 3,
                    &p.rgb[p.offset(0, y)]);
    }
    SDL_FreeSurface(rgb);
    return p;
}

}  // namespace

class WindowSizePictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!e2e::XSession::available()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        shots = e2e::fs::path(TESSARIND_BINARY_DIR) / "e2e";
        e2e::fs::create_directories(shots);
    }
    e2e::fs::path shots;
};

TEST_F(WindowSizePictureTest, SettingsPanelOverAFightMatchesItsPictureIn800x450And1280x800) {
    struct Case {
        int width, height;
        float designWidth;  // what the launch picks for the window's shape (the height is 640)
    } cases[] = {{800, 450, 1136}, {1280, 800, 960}};
    for (const Case& c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size);
        e2e::XSession x;
        ASSERT_TRUE(x.startDisplay(1920, 1080)) << "Xvfb did not start";
        ASSERT_TRUE(x.startGame(std::string(TESSARIND_BINARY_DIR) + "/tessarind",
                                {"--assets", TESSARIND_ASSETS_DIR, "--data-dir", (x.dir() / "data").string(),
                                 "--window", size, "--fight", "40001", "--seconds", "120"}))
            << x.gameOutput();
        const Picture fight = x.grabUntil(showsTheMap, 15);
        ASSERT_TRUE(showsTheMap(fight)) << "the fight's map is not on screen";
        ASSERT_EQ(fight.width, c.width);

        // Design points to window pixels (y from the top in both).
        const float sx = static_cast<float>(c.width) / c.designWidth,
                    sy = static_cast<float>(c.height) / 640.0f;
        auto at = [&](float dx, float dy) {
            return std::pair{static_cast<int>(dx * sx), static_cast<int>(dy * sy)};
        };
        // The HUD's settings bar folds out from its toggle in the top right corner; its top button opens the
        // settings panel.
        const auto toggle = at(c.designWidth - 40, 40), settings = at(c.designWidth - 62, 94);
        // The bar's parchment strip down the right edge, over the map.
        auto barOpen = [&](const Picture& p) {
            const auto strip = at(c.designWidth - 26, 160);
            const Rgb paper =
                p.mean(strip.first, strip.second, static_cast<int>(20 * sx), static_cast<int>(40 * sy));
            return paper.r > 200 && paper.g > 185;
        };
        x.click(toggle.first, toggle.second);
        ASSERT_TRUE(barOpen(x.grabUntil(barOpen, 10))) << "the settings bar did not fold out";
        x.click(settings.first, settings.second);
        // The panel dims the fight behind it and shows its parchment below the volume sliders.
        auto panelShown = [&](const Picture& p) {
            const auto below = at(c.designWidth / 2 - 100, 368);
            const Rgb paper = p.mean(below.first, below.second, static_cast<int>(200 * sx), 3);
            return paper.r > 180 && paper.g > 160 && p.changedShare(fight) > 0.3;
        };
        Picture shown = x.grabUntil(panelShown, 10);
        shown.save(shots / ("settings-" + size + ".png"));  // for a look when the panel does not come up
        ASSERT_TRUE(panelShown(shown)) << "the settings panel did not open";

        // The panel without its rounded corners: 420 x 280 points around the window's centre, taken once it
        // has stood still.
        const auto from = at(c.designWidth / 2 - 210, 320 - 150);
        const int panelWidth = static_cast<int>(420 * sx), panelHeight = static_cast<int>(280 * sy);
        shown = x.grabUntilSteady(from.first, from.second, panelWidth, panelHeight, 10);
        shown.save(shots / ("settings-" + size + ".png"));
        const Picture panel = crop(shown, from.first, from.second, panelWidth, panelHeight);
        const e2e::fs::path golden =
            e2e::fs::path(TESSARIND_SOURCE_DIR) / "tests" / "e2e" / "golden" / ("settings_" + size + ".png");
        if (std::getenv("TESSARIND_UPDATE_GOLDEN")) {
            ASSERT_TRUE(panel.save(golden));
            continue;
        }
        const auto want = load(golden);
        ASSERT_TRUE(want.has_value()) << golden;
        ASSERT_EQ(want->width, panel.width);
        ASSERT_EQ(want->height, panel.height);
        double sum = 0;
        long far = 0;
        for (int y = 0; y < panel.height; ++y) {
            for (int i = 0; i < panel.width; ++i) {
                int worst = 0;
                for (int k = 0; k < 3; ++k) {
                    const int d = std::abs(panel.at(i, y)[k] - want->at(i, y)[k]);
                    sum += d;
                    worst = std::max(worst, d);
                }
                far += worst > 48;
            }
        }
        const double pixels = static_cast<double>(panel.width) * panel.height;
        panel.save(shots / ("settings-panel-" + size + ".png"));
        EXPECT_LT(sum / (pixels * 3), 3.0) << "see " << (shots / ("settings-panel-" + size + ".png"));
        EXPECT_LT(static_cast<double>(far) / pixels, 0.01)
            << "see " << (shots / ("settings-panel-" + size + ".png"));
    }
}
