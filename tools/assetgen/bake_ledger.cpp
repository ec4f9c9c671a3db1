// The baked-files list: noting each written file and removing, after a full bake, those of the last one that
// this one no longer wrote.
#include "bake_ledger.h"

#include <fstream>
#include <vector>

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// The folder's path without a trailing separator, so "assets/" and "assets" name the same list.
fs::path folder(const fs::path& out) {
    fs::path p = out.lexically_normal();
    if (p.filename().empty()) p = p.parent_path();
    return p;
}

// A listed path that stays inside the folder: relative, and never climbing out of it.
bool insideFolder(const fs::path& rel) {
    if (rel.empty() || rel.is_absolute()) return false;
    for (const fs::path& part : rel.lexically_normal()) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

BakeLedger& BakeLedger::instance() {
    static BakeLedger ledger;
    return ledger;
}

fs::path BakeLedger::listPath(const fs::path& out) {
    const fs::path dir = folder(out);
    return dir.parent_path() / (dir.filename().string() + ".baked-files");
}

void BakeLedger::note(const fs::path& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    written_.insert(path.lexically_normal());
}

void BakeLedger::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    written_.clear();
}

bool BakeLedger::finish(const fs::path& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    const fs::path dir = folder(out);
    std::set<fs::path> now;
    for (const fs::path& p : written_) {
        const fs::path rel = p.lexically_relative(dir);
        if (insideFolder(rel)) now.insert(rel);
    }
    const fs::path list = listPath(out);
    std::ifstream in(list);
    std::string line;
    while (std::getline(in, line)) {
        const fs::path rel(line);
        if (!insideFolder(rel) || now.count(rel)) continue;
        std::error_code ec;
        const fs::path stale = dir / rel;
        if (!fs::is_regular_file(fs::symlink_status(stale, ec))) continue;
        fs::remove(stale, ec);
        // Folders it leaves empty go too, up to the assets folder itself.
        for (fs::path parent = stale.parent_path(); parent != dir && fs::is_empty(parent, ec) && !ec;
             parent = parent.parent_path()) {
            fs::remove(parent, ec);
        }
    }
    in.close();
    std::ofstream listed(list, std::ios::trunc);
    for (const fs::path& rel : now) listed << rel.generic_string() << '\n';
    return static_cast<bool>(listed);
}

}  // namespace assetgen
