// Shared set-up of the fuzz programs: silent log, scratch directory, resource root.
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/resources/file_system.h"

namespace fuzz {

const std::string& setUp() {
    static const std::string dir = [] {
        engine::Log::setSink([](const std::string&) {});
        // Under TMPDIR when set: run.sh points it at a memory file system, where the record's syncs cost
        // nothing.
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "tessarind-fuzz-XXXXXX").string();
        const char* made = ec ? nullptr : mkdtemp(pattern.data());
        engine::FileSystem* files = engine::FileSystem::getInstance();
        // Tables and the language file come from the source tree's content; images from the baked assets
        // when they are there (a missing image only yields the placeholder).
        files->setResourceRoot(TESSARIND_SOURCE_DIR "/content");
        files->addSearchPath(TESSARIND_SOURCE_DIR "/build/assets");
        files->setWritablePath(made ? made : "/tmp");
        // Only the folder made here goes at exit, never /tmp itself (the record's place when none could be
        // made) nor whatever else the writable path has become by then.
        static const std::string scratch = made ? made : "";
        if (!scratch.empty()) {
            std::atexit([] {
                std::error_code ec;
                std::filesystem::remove_all(scratch, ec);
            });
        }
        return files->getWritablePath();
    }();
    return dir;
}

bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace fuzz
