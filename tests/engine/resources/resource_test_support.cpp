// Temporary resource roots and generated images for the resource tests.
#include "resource_test_support.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/file_system.h"
#include "tests/temp_folder.h"

namespace resource_test {
namespace fs = std::filesystem;

std::string freshResourceRoot() {
    std::string root = testsupport::freshTempFolder("res").string() + "/";
    engine::FileSystem::getInstance()->setResourceRoot(root);
    return root;
}

void writePng(const std::string& root, const std::string& path, int w, int h, engine::Color4B c) {
    fs::create_directories(fs::path(root + path).parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    ASSERT_EQ(IMG_SavePNG(s, (root + path).c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

void writeText(const std::string& root, const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(root + path).parent_path());
    std::ofstream(root + path, std::ios::binary) << text;
}

}  // namespace resource_test
