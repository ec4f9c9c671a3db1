// File access for the game: the resource root (the baked assets), extra search paths, and the writable
// directory for the player record, settings and downloads. Relative paths are looked up in the search paths
// and then the resource root; absolute paths are used as they are. The directories given to the setters are
// made absolute against the working directory when they are set. Files are read through a reader the host may
// install (SDL's RWops, which also read the APK's assets on Android); the plain one reads the disk.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileSystem {
  public:
    // Reads whole files; shared by every thread, so it keeps no state that reads change.
    class Reader {
      public:
        virtual ~Reader() = default;
        // Whether a relative path that names nothing on disk still opens (a file inside the application's
        // package).
        virtual bool opensUnlisted(const std::string& path) const = 0;
        // The whole file; nothing, with the reason in why, when it cannot be read (a read that ends short of
        // the file's size too) or holds more than maxBytes bytes, which are then never all read.
        virtual std::optional<std::string> read(const std::string& fullPath, std::uintmax_t maxBytes,
                                                std::string& why) const = 0;
    };
    // The most bytes a file read whole or handed to a decoder may have (tables, texts, sheets, pictures,
    // fonts, sounds): far above anything the game ships (its largest file, a font, is 5 MB) and far below
    // what would run a phone out of memory.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;
    // Why a file of that many bytes is refused ("larger than ... bytes"), or the empty text when it is not.
    static std::string sizeRefusal(std::uintmax_t bytes);
    // Makes the reader the one every read goes through (null: the plain one); install it at start-up.
    static void installReader(std::shared_ptr<const Reader> reader);

    static FileSystem* getInstance();

    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return root_; }
    void addSearchPath(const std::string& dir);
    // The writable directory, always ending with a separator; created when set.
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return writable_; }

    // The full path of an existing file, or the empty text.
    std::string fullPathFor(const std::string& path) const;
    bool exists(const std::string& path) const { return !fullPathFor(path).empty(); }
    // The whole file; nothing, with the reason in why when given, when it is missing, cannot be read or is
    // larger than kMaxFileBytes.
    std::optional<std::string> readText(const std::string& path, std::string* why = nullptr) const;
    std::optional<std::vector<unsigned char>> readBytes(const std::string& path,
                                                        std::string* why = nullptr) const;
    // Writes through a new temporary file of a unique name beside the target (never one that exists, nor a
    // link), synced and renamed over the target, so a crash leaves either the old or the new file.
    static bool writeFileAtomically(const std::string& fullPath, const std::string& bytes);
    // Creates a directory and its parents.
    static bool makeDirectories(const std::string& dir);

    // The resource root for a program: the option, else $TESSARIND_ASSETS, else assets/ beside the
    // executable, else ../share/tessarind/assets relative to it.
    static std::string resolveResourceRoot(const std::string& option, const std::string& executableDir);
    // The writable directory: the option, else $TESSARIND_DATA_DIR, else $XDG_DATA_HOME/tessarind/ (when that
    // is absolute), else ~/.local/share/tessarind/ (the home from the password database when HOME is unset or
    // relative, and a private directory under the temporary directory when there is no existing home).
    static std::string resolveWritablePath(const std::string& option);

  private:
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writable_;
};

}  // namespace engine
