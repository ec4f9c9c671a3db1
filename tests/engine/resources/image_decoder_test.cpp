// ImageDecoder: an image larger than the limit a side is refused with a reason, from the header for PNG and
// JPEG (before any decoding), after decoding for the other formats; decoding goes through the installed
// codec; quantising to 4 bits a channel puts every value on one of the 16 levels, keeps values the format
// holds as they are, and a gradient keeps its local average (no bands) instead of stepping level by level.
#include "engine/resources/image_decoder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_image_codec.h"

namespace {
using engine::ImageDecoder;
using engine::PixelFormat;

std::vector<unsigned char> pngHeader(uint32_t w, uint32_t h) {
    std::vector<unsigned char> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                    0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (uint32_t v : {w, h}) {
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
    }
    for (int i = 0; i < 9; ++i) b.push_back(i == 0 ? 8 : (i == 1 ? 6 : 0));  // depth, colour type, the rest
    return b;
}

std::vector<unsigned char> jpegHeader(uint16_t w, uint16_t h) {
    // SOI, an APP0 segment of 16 bytes, then SOF0 with precision 8, height and width.
    std::vector<unsigned char> b = {0xff, 0xd8, 0xff, 0xe0, 0, 16};
    b.insert(b.end(), 14, 0);
    b.insert(b.end(),
             {0xff, 0xc0, 0, 17, 8, static_cast<unsigned char>(h >> 8), static_cast<unsigned char>(h),
              static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w), 3});
    b.insert(b.end(), 9, 0);
    return b;
}

std::vector<unsigned char> bmp(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    std::vector<unsigned char> out(engine::rgbaBytes(w, h) + 1024);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    SDL_SaveBMP_RW(s, rw, 0);
    out.resize(static_cast<size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

TEST(ImageDecoder, AnImageOverTheLimitIsRefusedWithItsSize) {
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* size;
    };
    const Case cases[] = {
        {"PNG 16000 x 16000, header only", pngHeader(16000, 16000), "16000 x 16000"},
        {"PNG one pixel too wide", pngHeader(ImageDecoder::kMaxSide + 1, 1), "8193 x 1"},
        {"PNG 4 G a side", pngHeader(0xffffffffu, 2), "4294967295 x 2"},
        {"JPEG 9000 x 10", jpegHeader(9000, 10), "9000 x 10"},
        {"BMP one pixel too tall, decoded first", bmp(1, ImageDecoder::kMaxSide + 1), "1 x 8193"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ImageDecoder::decode(c.bytes, engine::PixelFormat::RGBA8888, &error));
        EXPECT_NE(error.find(c.size), std::string::npos) << error;
        EXPECT_NE(error.find("8192"), std::string::npos) << error;
    }
    // At the limit the image decodes.
    auto edge = ImageDecoder::decode(bmp(ImageDecoder::kMaxSide, 1), engine::PixelFormat::RGBA8888);
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->width, ImageDecoder::kMaxSide);
}

// Every decode goes through the installed codec, told the limit; a header over the limit never reaches it,
// what it decodes comes back in the texture's pixel format, and with no codec nothing decodes, with a reason.
TEST(ImageDecoder, DecodesThroughTheInstalledCodec) {
    class FlatCodec : public ImageDecoder::Codec {
      public:
        std::optional<ImageDecoder::Image> decode(const std::vector<unsigned char>&, int maxSide,
                                                  std::string*) const override {
            asked = maxSide;
            return ImageDecoder::Image{2, 1, {100, 100, 100, 100, 255, 255, 255, 255}};
        }
        mutable int asked = 0;
    };
    auto codec = std::make_shared<FlatCodec>();
    ImageDecoder::install(codec);
    auto eight = ImageDecoder::decode({1, 2, 3}, PixelFormat::RGBA8888);
    auto four = ImageDecoder::decode({1, 2, 3}, PixelFormat::RGBA4444);
    EXPECT_EQ(codec->asked, ImageDecoder::kMaxSide);
    codec->asked = 0;
    std::string error;
    EXPECT_FALSE(ImageDecoder::decode(pngHeader(9000, 1), PixelFormat::RGBA8888, &error));
    EXPECT_EQ(codec->asked, 0) << "a header over the limit reached the codec";
    ImageDecoder::install(nullptr);
    auto none = ImageDecoder::decode(bmp(1, 1), PixelFormat::RGBA8888, &error);
    ImageDecoder::install(std::make_shared<engine::SdlImageCodec>());

    ASSERT_TRUE(eight && four);
    EXPECT_EQ(eight->rgba, (std::vector<uint8_t>{100, 100, 100, 100, 255, 255, 255, 255}));
    EXPECT_EQ(four->rgba[0] % 17, 0) << "not reduced to 4 bits a channel";
    EXPECT_EQ(four->rgba[4], 255);
    EXPECT_FALSE(none);
    EXPECT_EQ(error, "no image codec installed");
}

// A w × h picture whose every channel runs from `from` at the left to `to` at the right.
std::vector<uint8_t> gradient(int w, int h, double from, double to) {
    std::vector<uint8_t> rgba(engine::rgbaBytes(w, h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto v = static_cast<uint8_t>(std::lround(from + (to - from) * x / (w - 1)));
            for (size_t k = 0; k < 4; ++k) rgba[engine::rgbaOffset(x, y, w) + k] = v;
        }
    }
    return rgba;
}

// The largest difference between the source and the quantised picture, averaged over 4 × 4 blocks: a band is
// a stretch where the quantised picture sits a fraction of a level off the source throughout.
double worstBlockError(const std::vector<uint8_t>& source, const std::vector<uint8_t>& out, int w, int h) {
    double worst = 0;
    auto at = [w](const std::vector<uint8_t>& p, int x, int y) { return p[engine::rgbaOffset(x, y, w)]; };
    for (int by = 0; by + 4 <= h; by += 4) {
        for (int bx = 0; bx + 4 <= w; bx += 4) {
            double diff = 0;
            for (int y = by; y < by + 4; ++y) {
                for (int x = bx; x < bx + 4; ++x) diff += at(out, x, y) - at(source, x, y);
            }
            worst = std::max(worst, std::fabs(diff / 16));
        }
    }
    return worst;
}

TEST(ImageDecoderQuantizeTest, GradientsKeepTheirLocalAverageWithoutBands) {
    // A sky-like gentle slope (three levels over the whole width) and a steep one over every level.
    struct Case {
        double from, to;
    } cases[] = {{40, 91}, {0, 255}, {200, 210}};
    const int w = 512, h = 32;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        const std::vector<uint8_t> source = gradient(w, h, c.from, c.to);
        std::vector<uint8_t> out = source;
        ImageDecoder::quantize(out, w, PixelFormat::RGBA4444);
        for (uint8_t v : out) ASSERT_EQ(v % 17, 0) << int(v);
        // Plain rounding is off by up to half a level (8.5) over a whole band.
        EXPECT_LT(worstBlockError(source, out, w, h), 2.5);
    }
}

TEST(ImageDecoderQuantizeTest, ValuesTheFormatHoldsStayAndEightBitsIsUntouched) {
    std::vector<uint8_t> exact;
    for (int level = 0; level < 16; ++level) {
        for (int k = 0; k < 4; ++k) exact.push_back(static_cast<uint8_t>(level * 17));
    }
    std::vector<uint8_t> out = exact;
    ImageDecoder::quantize(out, 4, PixelFormat::RGBA4444);
    EXPECT_EQ(out, exact);  // opaque, fully transparent and every level keep their value

    const std::vector<uint8_t> any = gradient(16, 4, 3, 250);
    out = any;
    ImageDecoder::quantize(out, 16, PixelFormat::RGBA8888);
    EXPECT_EQ(out, any);
}

}  // namespace
