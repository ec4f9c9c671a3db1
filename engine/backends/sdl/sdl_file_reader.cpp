// Opening and reading files with SDL_RWFromFile.
#include "engine/backends/sdl/sdl_file_reader.h"

#include <SDL_rwops.h>

namespace engine {

bool SdlFileReader::opensUnlisted(const std::string& path) const {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

std::optional<std::string> SdlFileReader::read(const std::string& fullPath) const {
    SDL_RWops* rw = SDL_RWFromFile(fullPath.c_str(), "rb");
    if (!rw) return std::nullopt;
    const Sint64 size = SDL_RWsize(rw);
    std::string bytes;
    if (size > 0) bytes.reserve(static_cast<size_t>(size));
    char chunk[16384];
    for (size_t n; (n = SDL_RWread(rw, chunk, 1, sizeof chunk)) > 0;) bytes.append(chunk, n);
    SDL_RWclose(rw);
    // RWops end a failed read as they end the file: a read short of the size the file had is a failure.
    if (size > 0 && bytes.size() < static_cast<size_t>(size)) return std::nullopt;
    return bytes;
}

}  // namespace engine
