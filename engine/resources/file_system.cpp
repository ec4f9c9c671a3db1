// File lookups, whole-file reads through the installed reader and atomic writes.
#include "engine/resources/file_system.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
// The directory as an absolute path ending with a separator, taken against the working directory once: a
// relative root would otherwise be resolved again, against the search paths, when its paths come back.
std::string absoluteDir(const std::string& dir) {
    if (dir.empty()) return dir;
    std::error_code ec;
    fs::path abs = fs::absolute(dir, ec);
    if (ec) return withSeparator(dir);
    return withSeparator(abs.string());
}
// Reads files from the disk, in chunks, as the installed readers do.
class PlainReader : public FileSystem::Reader {
  public:
    bool opensUnlisted(const std::string&) const override { return false; }
    std::optional<std::string> read(const std::string& fullPath, std::uintmax_t maxBytes,
                                    std::string& why) const override {
        std::FILE* f = std::fopen(fullPath.c_str(), "rb");
        if (!f) {
            why = std::strerror(errno);
            return std::nullopt;
        }
        struct stat st {};
        if (::fstat(::fileno(f), &st) == 0 && static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
            why = FileSystem::sizeRefusal(static_cast<std::uintmax_t>(st.st_size));
            std::fclose(f);
            return std::nullopt;
        }
        std::string bytes;
        char chunk[16384];
        // One chunk past the cap at most, should the file grow while it is read.
        for (size_t n; bytes.size() <= maxBytes && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            bytes.append(chunk, n);
        const bool failed = std::ferror(f) != 0;
        std::fclose(f);
        if (failed) {
            why = "read error";
            return std::nullopt;
        }
        if (bytes.size() > maxBytes) {
            why = FileSystem::sizeRefusal(bytes.size());
            return std::nullopt;
        }
        return bytes;
    }
};

// Written at start-up, before any loading thread runs; read by every lookup and read after. Neither is ever
// destroyed: the texture loader's threads may still be reading while the process exits.
std::shared_ptr<const FileSystem::Reader>& installedReader() {
    static auto* reader = new std::shared_ptr<const FileSystem::Reader>();
    return *reader;
}
const FileSystem::Reader& reader() {
    static const auto* plain = new PlainReader();
    const auto& installed = installedReader();
    return installed ? *installed : *plain;
}

// A regular file on disk, or a relative path the reader can open that is no directory here: on Android, a
// file inside the APK's assets, which the file system cannot see.
bool isFile(const std::string& p) {
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return true;
    if (p.empty() || p.front() == '/' || fs::exists(p, ec)) return false;
    return reader().opensUnlisted(p);
}
// $TMPDIR/tessarind-<uid>/ when it is a real directory of this user's that nobody else can write (made so
// when missing); else a fresh private directory there, as one planted by another account is not to be used.
std::string privateTempDir() {
    std::error_code ec;
    std::string base = withSeparator(fs::temp_directory_path(ec).string());
    if (ec || base.empty()) base = "/tmp/";
    std::string dir = base + "tessarind-" + std::to_string(::getuid());
    ::mkdir(dir.c_str(), 0700);
    struct stat st {};
    if (::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
        (st.st_mode & 022) == 0) {
        return dir + "/";
    }
    std::string fresh = base + "tessarind-XXXXXX";
    if (::mkdtemp(fresh.data())) return fresh + "/";
    return dir + "/";
}
}  // namespace

void FileSystem::installReader(std::shared_ptr<const Reader> r) {
    installedReader() = std::move(r);
}

FileSystem* FileSystem::getInstance() {
    static FileSystem* pIns = ResetRegistry::makeInstance<FileSystem>();
    return pIns;
}

void FileSystem::setResourceRoot(const std::string& dir) {
    root_ = absoluteDir(dir);
}
void FileSystem::addSearchPath(const std::string& dir) {
    searchPaths_.push_back(absoluteDir(dir));
}

void FileSystem::setWritablePath(const std::string& dir) {
    writable_ = absoluteDir(dir);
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

std::string FileSystem::sizeRefusal(std::uintmax_t bytes) {
    if (bytes <= kMaxFileBytes) return {};
    return "larger than " + std::to_string(kMaxFileBytes) + " bytes (" + std::to_string(bytes) + ")";
}

std::optional<std::string> FileSystem::readText(const std::string& path, std::string* why) const {
    std::string reason;
    std::string full = fullPathFor(path);
    std::optional<std::string> text;
    if (full.empty()) {
        reason = "file not found";
    } else {
        text = reader().read(full, kMaxFileBytes, reason);
    }
    if (why) *why = text ? std::string() : reason;
    return text;
}

std::optional<std::vector<unsigned char>> FileSystem::readBytes(const std::string& path,
                                                                std::string* why) const {
    auto text = readText(path, why);
    if (!text) return std::nullopt;
    return std::vector<unsigned char>(text->begin(), text->end());
}

bool FileSystem::writeFileAtomically(const std::string& fullPath, const std::string& bytes) {
    // A fresh, unique temporary beside the target: mkstemp creates it with O_EXCL, so a link or file planted
    // under any name is never opened, and the rename replaces the target's directory entry, never a file a
    // link there points to.
    std::string tmp = fullPath + ".XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0644) == 0;
    for (size_t done = 0; ok && done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), fullPath.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself reaches the disk with the directory.
    std::string dir = fs::path(fullPath).parent_path().string();
    int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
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
    // The base directory rules: a relative XDG_DATA_HOME is invalid and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return withSeparator(xdg) + "tessarind/";
    }
    // Without HOME, the account's home from the password database (when it exists: service accounts name
    // /nonexistent); failing that, a directory of this user's own under the temporary directory; never one
    // relative to wherever the program was started.
    std::string home;
    if (const char* env = std::getenv("HOME"); env && *env == '/') home = env;
    if (home.empty()) {
        std::error_code ec;
        if (const passwd* pw = ::getpwuid(::getuid());
            pw && pw->pw_dir && *pw->pw_dir == '/' && fs::is_directory(pw->pw_dir, ec)) {
            home = pw->pw_dir;
        }
    }
    if (home.empty()) return privateTempDir();
    return withSeparator(home) + ".local/share/tessarind/";
}

}  // namespace engine
