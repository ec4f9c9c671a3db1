// Helpers of the widget tests.
#include "widget_test_support.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/resources/file_system.h"
#include "engine/resources/texture_cache.h"
#include "tests/temp_folder.h"

namespace widget_test {
namespace fs = std::filesystem;

void finishImageLoads() {
    engine::TextureCache::getInstance()->waitForLoads();
    engine::Director::getInstance()->step(0);
}

std::string freshResourceRoot() {
    std::string root = testsupport::freshTempFolder("widgets").string() + "/";
    engine::FileSystem::getInstance()->setResourceRoot(root);
    return root;
}

void writePngPixels(const std::string& root, const std::string& path, int w, int h,
                    const std::vector<uint8_t>& rgba) {
    fs::create_directories(fs::path(root + path).parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y) {
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    rgba.data() + engine::rgbaOffset(0, y, w), static_cast<size_t>(w) * 4);
    }
    ASSERT_EQ(IMG_SavePNG(s, (root + path).c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

void writePng(const std::string& root, const std::string& path, int w, int h, engine::Color4B c) {
    std::vector<uint8_t> px(engine::rgbaBytes(w, h));
    for (size_t i = 0; i < px.size(); i += 4) px[i] = c.r, px[i + 1] = c.g, px[i + 2] = c.b, px[i + 3] = c.a;
    writePngPixels(root, path, w, h, px);
}

void writeText(const std::string& root, const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(root + path).parent_path());
    std::ofstream(root + path, std::ios::binary) << text;
}

engine::RenderQueue draw(engine::Node& node) {
    engine::RenderQueue q;
    engine::DrawContext ctx{q, engine::AffineTransform::identity(), 1.0f};
    node.visit(ctx);
    return q;
}

LogCapture::LogCapture() : lines_(std::make_shared<std::vector<std::string>>()) {
    auto lines = lines_;
    engine::Log::setSink([lines](const std::string& line) { lines->push_back(line); });
}

LogCapture::~LogCapture() {
    engine::Log::setSink(nullptr);
}

size_t LogCapture::count(const std::string& text) const {
    size_t n = 0;
    for (const auto& l : *lines_) n += l.find(text) != std::string::npos;
    return n;
}

std::shared_ptr<engine::Scene> runScene() {
    auto scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->step(0);
    return scene;
}

void resetDirector() {
    engine::Director::getInstance()->reset();
}

}  // namespace widget_test
