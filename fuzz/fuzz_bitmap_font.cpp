// Fuzzes the bitmap-font reader (BMFont text format): parse, then ask for glyphs and kerning pairs.
#include <cstdint>
#include <string>

#include "engine/widgets/bitmap_font.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    std::string error;
    auto font = engine::BitmapFont::parse(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!font) return 0;
    for (char32_t c : {U'0', U'9', U'A', U' ', U'\0', U'\u4e07', char32_t(0x10FFFF), char32_t(0xFFFFFFFF)}) {
        font->glyph(c);
        font->kerning(c, U'1');
        font->reportMissing(c);
    }
    (void)font->lineHeight();
    (void)font->glyphCount();
    return 0;
}
