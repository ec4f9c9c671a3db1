// Temporary folders for the asset baker's tests.
#include "assetgen_test_support.h"

#include "bake_ledger.h"
#include "tests/temp_folder.h"

namespace assetgen_test {

fs::path freshDir(const std::string& tag) {
    fs::path dir = testsupport::freshTempFolder(tag);
    // A bake into the folder keeps its list of written files beside it.
    testsupport::removeAtExit(assetgen::BakeLedger::listPath(dir));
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
