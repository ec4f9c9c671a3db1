// Whole-file reads through SDL's RWops: plain files by any path, and on Android the APK's assets by their
// relative paths, which the file system cannot see.
#pragma once

#include "engine/resources/file_system.h"

namespace engine {

class SdlFileReader : public FileSystem::Reader {
  public:
    bool opensUnlisted(const std::string& path) const override;
    std::optional<std::string> read(const std::string& fullPath, std::uintmax_t maxBytes,
                                    std::string& why) const override;
};

}  // namespace engine
