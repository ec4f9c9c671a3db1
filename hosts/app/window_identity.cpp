// The window's class and icon.
#include "window_identity.h"

#include <SDL.h>
#include <stdlib.h>

#include <string>

#include "engine/core/log.h"
#include "engine/resources/file_system.h"
#include "engine/resources/image_decoder.h"

void setWindowClass() {
    // SDL 2 reads these from the environment when its video driver starts.
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
}

void setWindowIcon(SDL_Window* window) {
    std::string why;
    auto bytes = engine::FileSystem::getInstance()->readBytes(kWindowIconAsset, &why);
    auto image =
        bytes ? engine::ImageDecoder::decode(*bytes, engine::PixelFormat::RGBA8888, &why) : std::nullopt;
    if (!image) {
        ENGINE_LOG("No window icon %s: %s", kWindowIconAsset, why.c_str());
        return;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(image->rgba.data(), image->width, image->height,
                                                           32, image->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) {
        ENGINE_LOG("No window icon %s: %s", kWindowIconAsset, SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);  // SDL keeps its own copy of the pixels
    SDL_FreeSurface(icon);
}
