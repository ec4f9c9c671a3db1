// The list of files a bake wrote, kept beside the assets folder, so that the next full bake into the same
// folder removes what it no longer makes (a font split into pages, a renamed sheet) instead of leaving it to
// be installed and packaged. Only files a bake wrote are ever removed; anything else in the folder stays.
#pragma once

#include <filesystem>
#include <mutex>
#include <set>
#include <string>

namespace assetgen {

class BakeLedger {
  public:
    // The one ledger every file writer of the baker reports to.
    static BakeLedger& instance();

    // Records a file just written (any thread).
    void note(const std::filesystem::path& path);
    // After a full bake into out: removes the files the previous full bake listed and this one did not
    // write, then lists this bake's files. False when the list cannot be written.
    bool finish(const std::filesystem::path& out);
    // Forgets what was noted, for a new bake in the same process.
    void clear();

    // Where the list of a folder's files is kept: beside the folder, so it is never shipped with it.
    static std::filesystem::path listPath(const std::filesystem::path& out);

  private:
    std::mutex mutex_;
    std::set<std::filesystem::path> written_;
};

}  // namespace assetgen
