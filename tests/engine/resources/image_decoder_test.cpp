// ImageDecoder's size limit: an image larger than the limit a side is refused with a reason, from the header
// for PNG and JPEG (before any decoding), after decoding for the other formats.
#include "engine/resources/image_decoder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using engine::ImageDecoder;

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
    std::vector<unsigned char> out(static_cast<size_t>(w) * h * 4 + 1024);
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

}  // namespace
