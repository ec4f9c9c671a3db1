// The bitmap fonts and particle files the asset baker writes load with the engine's readers: every .fnt under
// font/ and every .plist under particleFile/ of the baked assets (skipped when the assets are not baked).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/resources/file_system.h"
#include "engine/widgets/bitmap_font.h"
#include "engine/widgets/bitmap_label.h"
#include "engine/widgets/particle_system.h"
#include "widget_test_support.h"

namespace {
using namespace engine;
namespace fs = std::filesystem;

std::vector<std::string> bakedFiles(const std::string& folder, const std::string& ext) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(std::string(TESSARIND_ASSETS_DIR) + "/" + folder, ec)) {
        if (e.path().extension() == ext) out.push_back(folder + "/" + e.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

class BakedAssets : public testing::Test {
  protected:
    void SetUp() override {
        FileSystem::getInstance()->setResourceRoot(std::string(TESSARIND_ASSETS_DIR) + "/");
    }
};

TEST_F(BakedAssets, EveryBitmapFontLoads) {
    auto fonts = bakedFiles("font", ".fnt");
    if (fonts.empty()) GTEST_SKIP() << "no baked fonts in " << TESSARIND_ASSETS_DIR;
    widget_test::LogCapture log;
    for (const auto& path : fonts) {
        BitmapFontPtr font = BitmapFont::fromFile(path);
        ASSERT_NE(font, nullptr) << path << ": " << (log.lines().empty() ? "" : log.lines().back());
        EXPECT_GT(font->lineHeight(), 0) << path;
        EXPECT_GT(font->glyphCount(), 0u) << path;
    }
}

TEST_F(BakedAssets, EveryParticleFileLoads) {
    auto files = bakedFiles("particleFile", ".plist");
    if (files.empty()) GTEST_SKIP() << "no baked particle files in " << TESSARIND_ASSETS_DIR;
    widget_test::LogCapture log;
    for (const auto& path : files) {
        auto p = ParticleSystem::create(path);
        ASSERT_NE(p, nullptr) << path << ": " << (log.lines().empty() ? "" : log.lines().back());
        EXPECT_FALSE(p->getTexture()->isPlaceholder()) << path;
    }
}

}  // namespace
