// The SDL implementations behind the engine's seams: the image codec hands back RGBA in byte order and
// refuses an image over the limit it is told; the font rasteriser opens faces that measure and draw, and says
// why a face does not open.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_font_rasterizer.h"
#include "engine/backends/sdl/sdl_image_codec.h"
#include "engine/widgets/font_cache.h"

namespace {
using namespace engine;

// The PNG file of a w × h picture of the given RGBA pixels.
std::vector<unsigned char> png(int w, int h, std::vector<uint8_t> rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    std::vector<unsigned char> out(4096);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    IMG_SavePNG_RW(s, rw, 0);
    out.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

TEST(SdlImageCodec, GivesRgbaInByteOrderAndRefusesWhatIsOverTheLimit) {
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 0, 255, 128};  // red, half-transparent blue
    const std::vector<unsigned char> file = png(2, 1, pixels);
    SdlImageCodec codec;
    std::string error;
    auto image = codec.decode(file, 8, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    EXPECT_EQ(image->rgba, pixels);
    EXPECT_FALSE(codec.decode(file, 1, &error));
    EXPECT_NE(error.find("2 x 1"), std::string::npos) << error;
    EXPECT_FALSE(codec.decode({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, 8, &error));
    EXPECT_FALSE(error.empty());
}

TEST(SdlFontRasterizer, OpensFacesThatMeasureAndDrawAndSaysWhyOneDoesNotOpen) {
    SdlFontRasterizer fonts;
    std::string why;
    ASSERT_TRUE(fonts.start(why)) << why;
    std::string error;
    std::unique_ptr<FontFace> face = fonts.open(FontCache::kSystemFallback, 20, error);
    ASSERT_NE(face, nullptr) << error;
    EXPECT_GT(face->lineSkip(), 0);
    const int width = face->measure("斩将");
    EXPECT_GT(width, 0);
    int drawnWidth = 0, opaque = 0;
    face->draw("斩将", [&](const FontFace::Pixels& p) {
        drawnWidth = p.width;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) opaque += p.rgba[y * p.pitch + x * 4 + 3] == 255;
        }
    });
    EXPECT_EQ(drawnWidth, width);
    EXPECT_GT(opaque, 0);
    EXPECT_EQ(fonts.open("/nonexistent/face.ttf", 20, error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
