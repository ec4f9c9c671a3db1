// Quantising to 4 bits a channel: every value lands on one of the 16 levels, values the format holds stay as
// they are, and a gradient keeps its local average (no bands) instead of stepping level by level.
#include "engine/resources/image_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {
using engine::ImageDecoder;
using engine::PixelFormat;

// A w × h picture whose every channel runs from `from` at the left to `to` at the right.
std::vector<uint8_t> gradient(int w, int h, double from, double to) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto v = static_cast<uint8_t>(std::lround(from + (to - from) * x / (w - 1)));
            for (int k = 0; k < 4; ++k) rgba[(static_cast<size_t>(y) * w + x) * 4 + k] = v;
        }
    }
    return rgba;
}

// The largest difference between the source and the quantised picture, averaged over 4 × 4 blocks: a band is
// a stretch where the quantised picture sits a fraction of a level off the source throughout.
double worstBlockError(const std::vector<uint8_t>& source, const std::vector<uint8_t>& out, int w, int h) {
    double worst = 0;
    auto at = [w](const std::vector<uint8_t>& p, int x, int y) {
        return p[(static_cast<size_t>(y) * w + x) * 4];
    };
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
