// Installing the SDL implementations behind the engine's seams.
#include "engine/backends/sdl/sdl_backends.h"

#include <SDL.h>

#include <memory>

#include "engine/backends/sdl/sdl_file_reader.h"
#include "engine/backends/sdl/sdl_font_rasterizer.h"
#include "engine/backends/sdl/sdl_image_codec.h"
#include "engine/services/url_opener.h"

namespace engine {

void installSdlBackends() {
    ImageDecoder::install(std::make_shared<SdlImageCodec>());
    FontRasterizer::install(std::make_shared<SdlFontRasterizer>());
    FileSystem::installReader(std::make_shared<SdlFileReader>());
    // SDL_OpenURL hands the address to the desktop's URL handler (an intent on Android).
    UrlOpener::install([](const std::string& url, std::string& error) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        error = SDL_GetError();
        return false;
    });
}

}  // namespace engine
