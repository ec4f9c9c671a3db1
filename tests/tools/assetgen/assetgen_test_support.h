// Helpers for the asset baker's tests: fresh temporary folders and a full bake of the shipped content that
// several tests share within one process.
#pragma once

#include <filesystem>
#include <string>

namespace assetgen_test {

namespace fs = std::filesystem;

// A new empty folder under the system temp dir, removed (with the list a bake into it keeps beside it) when
// the test program ends.
fs::path freshDir(const std::string& tag);
// The shipped content folder.
fs::path contentDir();
// Copies a folder tree.
void copyTree(const fs::path& from, const fs::path& to);

}  // namespace assetgen_test
