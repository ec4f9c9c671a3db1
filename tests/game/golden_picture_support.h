// The comparison the game's picture tests share: a frame drawn by the offscreen backend against a committed
// picture, within a tolerance that absorbs small differences in filtering and blending.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/backends/sdl/offscreen_renderer.h"
#include "engine/resources/file_system.h"
#include "engine/resources/image_decoder.h"

namespace testsupport {

// Compares the frame with the picture at golden: the mean difference per channel stays under 3 and at most
// 1 % of the pixels differ by more than 48 in some channel. The frame is saved at runCopy for a look when it
// fails. With TESSARIND_UPDATE_GOLDEN set, writes the frame as the new picture instead and skips the test.
inline void expectMatchesGolden(const engine::OffscreenRenderer& frame, const std::string& golden,
                                const std::string& runCopy) {
    if (std::getenv("TESSARIND_UPDATE_GOLDEN")) {
        ASSERT_TRUE(frame.savePng(golden));
        GTEST_SKIP() << "wrote " << golden;
    }
    auto bytes = engine::FileSystem::getInstance()->readBytes(golden);
    ASSERT_TRUE(bytes.has_value()) << golden;
    auto want = engine::ImageDecoder::decode(*bytes, engine::PixelFormat::RGBA8888);
    ASSERT_TRUE(want.has_value());
    ASSERT_EQ(want->width, frame.width());
    ASSERT_EQ(want->height, frame.height());
    double sum = 0;
    long far = 0;
    for (int y = 0; y < want->height; ++y) {
        for (int x = 0; x < want->width; ++x) {
            const engine::Color4B got = frame.pixel(x, y);
            const uint8_t* w = &want->rgba[engine::rgbaOffset(x, y, want->width)];
            const int d[4] = {std::abs(got.r - w[0]), std::abs(got.g - w[1]), std::abs(got.b - w[2]),
                              std::abs(got.a - w[3])};
            sum += d[0] + d[1] + d[2] + d[3];
            far += std::max({d[0], d[1], d[2], d[3]}) > 48;
        }
    }
    const double pixels = static_cast<double>(want->width) * want->height;
    frame.savePng(runCopy);
    EXPECT_LT(sum / (pixels * 4), 3.0) << "this run: " << runCopy;
    EXPECT_LT(static_cast<double>(far) / pixels, 0.01) << "this run: " << runCopy;
}

}  // namespace testsupport
