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

std::optional<std::string> SdlFileReader::read(const std::string& fullPath, std::uintmax_t maxBytes,
                                               std::string& why) const {
    SDL_RWops* rw = SDL_RWFromFile(fullPath.c_str(), "rb");
    if (!rw) {
        why = SDL_GetError();
        return std::nullopt;
    }
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0 && static_cast<std::uintmax_t>(size) > maxBytes) {
        why = FileSystem::sizeRefusal(static_cast<std::uintmax_t>(size));
        SDL_RWclose(rw);
        return std::nullopt;
    }
    std::string bytes;
    if (size > 0) bytes.reserve(static_cast<size_t>(size));
    char chunk[16384];
    // One chunk past the cap at most, should the file grow while it is read.
    for (size_t n; bytes.size() <= maxBytes && (n = SDL_RWread(rw, chunk, 1, sizeof chunk)) > 0;)
        bytes.append(chunk, n);
    SDL_RWclose(rw);
    if (bytes.size() > maxBytes) {
        why = FileSystem::sizeRefusal(bytes.size());
        return std::nullopt;
    }
    // RWops end a failed read as they end the file: a read short of the size the file had is a failure.
    if (size > 0 && bytes.size() < static_cast<size_t>(size)) {
        why = "read error";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace engine
