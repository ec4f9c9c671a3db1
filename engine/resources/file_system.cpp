// File lookups, whole-file reads and atomic writes.
#include "engine/resources/file_system.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
std::string withSeparator(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}
bool isFile(const std::string& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}
}  // namespace

FileSystem* FileSystem::getInstance() {
    static FileSystem* pIns = ResetRegistry::makeInstance<FileSystem>();
    return pIns;
}

void FileSystem::setResourceRoot(const std::string& dir) {
    root_ = withSeparator(dir);
}
void FileSystem::addSearchPath(const std::string& dir) {
    searchPaths_.push_back(withSeparator(dir));
}

void FileSystem::setWritablePath(const std::string& dir) {
    writable_ = withSeparator(dir);
    if (!writable_.empty() && !makeDirectories(writable_)) {
        ENGINE_LOG("FileSystem: cannot create writable directory %s", writable_.c_str());
    }
}

std::string FileSystem::fullPathFor(const std::string& path) const {
    if (path.empty()) return {};
    if (path.front() == '/') return isFile(path) ? path : std::string();
    for (const auto& dir : searchPaths_) {
        if (isFile(dir + path)) return dir + path;
    }
    if (isFile(root_ + path)) return root_ + path;
    return {};
}

std::optional<std::string> FileSystem::readText(const std::string& path) const {
    std::string full = fullPathFor(path);
    if (full.empty()) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::optional<std::vector<unsigned char>> FileSystem::readBytes(const std::string& path) const {
    auto text = readText(path);
    if (!text) return std::nullopt;
    return std::vector<unsigned char>(text->begin(), text->end());
}

bool FileSystem::writeFileAtomically(const std::string& fullPath, const std::string& bytes) {
    std::string tmp = fullPath + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool FileSystem::makeDirectories(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    return fs::is_directory(dir, ec);
}

std::string FileSystem::resolveResourceRoot(const std::string& option, const std::string& executableDir) {
    if (!option.empty()) return withSeparator(option);
    if (const char* env = std::getenv("TESSARIND_ASSETS"); env && *env) return withSeparator(env);
    std::string beside = withSeparator(executableDir) + "assets/";
    std::error_code ec;
    if (fs::is_directory(beside, ec)) return beside;
    return withSeparator(executableDir) + "../share/tessarind/assets/";
}

std::string FileSystem::resolveWritablePath(const std::string& option) {
    if (!option.empty()) return withSeparator(option);
    if (const char* env = std::getenv("TESSARIND_DATA_DIR"); env && *env) return withSeparator(env);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return withSeparator(xdg) + "tessarind/";
    const char* home = std::getenv("HOME");
    return withSeparator(home && *home ? home : ".") + ".local/share/tessarind/";
}

}  // namespace engine
