// The one place the engine's platform seams get SDL: the image codec (SDL2_image), the font rasteriser
// (SDL2_ttf), the file reader (RWops, which reach the APK's assets on Android) and the URL handler. Hosts
// call it first thing, before any file or image loads; the audio backend and the renderers are made by the
// host's loops, which own the window and the device.
#pragma once

namespace engine {

// Installs SDL's implementations in ImageDecoder, FontRasterizer, FileSystem and UrlOpener.
void installSdlBackends();

}  // namespace engine
