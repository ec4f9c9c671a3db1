// Helpers for the resource tests: a fresh temporary resource root and small generated PNG files in it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/geometry.h"

namespace resource_test {

// Makes a new empty directory under the system temp dir (removed when the test program ends) and makes it the
// FileSystem's resource root.
std::string freshResourceRoot();
// Writes a w × h PNG of one colour at root-relative path (creating folders).
void writePng(const std::string& root, const std::string& path, int w, int h, engine::Color4B color);
// Writes a text file at root-relative path.
void writeText(const std::string& root, const std::string& path, const std::string& text);

}  // namespace resource_test
