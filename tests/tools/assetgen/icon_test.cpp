// The icon: every size is a square of that size with see-through corners around an opaque plate, and the
// small sizes are the same picture as the large one, not another drawing.
#include "icon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <utility>

namespace {

using namespace assetgen;

// Alpha of one pixel (Cairo keeps ARGB32 words).
int alphaAt(const Surface& s, int x, int y) {
    cairo_surface_flush(s.get());
    const unsigned char* row =
        cairo_image_surface_get_data(s.get()) + y * cairo_image_surface_get_stride(s.get());
    return static_cast<int>(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
}

// Mean of each premultiplied channel over a square block of the surface.
std::array<double, 4> blockMean(const Surface& s, int x0, int y0, int n) {
    cairo_surface_flush(s.get());
    const unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    std::array<double, 4> sum{};
    for (int y = y0; y < y0 + n; ++y) {
        for (int x = x0; x < x0 + n; ++x) {
            const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
            for (size_t c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xff;
        }
    }
    for (double& v : sum) v /= n * n;
    return sum;
}

TEST(Icon, EverySizeIsASquarePlateWithClearCorners) {
    for (int size : kIconSizes) {
        Surface s = drawIcon(size);
        ASSERT_EQ(surfaceWidth(s), size);
        ASSERT_EQ(surfaceHeight(s), size);
        EXPECT_EQ(alphaAt(s, 0, 0), 0) << size;
        EXPECT_EQ(alphaAt(s, size - 1, 0), 0) << size;
        EXPECT_EQ(alphaAt(s, size / 2, size / 2), 255) << size;
        EXPECT_EQ(alphaAt(s, size / 4, size / 2), 255) << size;
        EXPECT_EQ(iconPath(size), "icon/tessarind_" + std::to_string(size) + ".png");
    }
}

TEST(Icon, TheLauncherHasA48DpIconInEveryAndroidDensity) {
    const std::pair<const char*, double> scales[] = {
        {"mdpi", 1}, {"hdpi", 1.5}, {"xhdpi", 2}, {"xxhdpi", 3}, {"xxxhdpi", 4}};
    ASSERT_EQ(kLauncherDensities.size(), std::size(scales));
    for (size_t i = 0; i < kLauncherDensities.size(); ++i) {
        const LauncherDensity& d = kLauncherDensities[i];
        EXPECT_STREQ(d.name, scales[i].first);
        EXPECT_EQ(d.size, static_cast<int>(48 * scales[i].second)) << d.name;
        EXPECT_EQ(launcherIconPath(d), std::string("icon/android/mipmap-") + d.name + "/ic_launcher.png");
        Surface s = drawIcon(d.size);
        EXPECT_EQ(surfaceWidth(s), d.size);
        EXPECT_EQ(alphaAt(s, d.size / 2, d.size / 2), 255) << d.name;
    }
}

TEST(Icon, SmallSizesShowTheLargePicture) {
    Surface large = drawIcon(512);
    for (int size : {48, 64, 128}) {
        Surface small = drawIcon(size);
        const double scale = 512.0 / size;
        // Compare 8 × 8 blocks of the small icon with the matching blocks of the large one.
        double diff = 0;
        int blocks = 0;
        for (int y = 0; y + 8 <= size; y += 8) {
            for (int x = 0; x + 8 <= size; x += 8, ++blocks) {
                auto a = blockMean(small, x, y, 8);
                auto b = blockMean(large, static_cast<int>(x * scale), static_cast<int>(y * scale),
                                   static_cast<int>(8 * scale));
                for (size_t c = 0; c < 4; ++c) diff += std::abs(a[c] - b[c]);
            }
        }
        EXPECT_LT(diff / (blocks * 4), 3.0) << size;
    }
}

}  // namespace
