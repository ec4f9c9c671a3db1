// Temporary folders for the asset baker's tests.
#include "assetgen_test_support.h"

#include <random>

namespace assetgen_test {

fs::path freshDir(const std::string& tag) {
    std::random_device rd;
    fs::path dir =
        fs::temp_directory_path() / ("tessarind-" + tag + "-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir);
    return dir;
}

fs::path contentDir() {
    return fs::path(TESSARIND_SOURCE_DIR) / "content";
}

void copyTree(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace assetgen_test
