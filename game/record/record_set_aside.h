// Setting a damaged record aside. Before SQLite opens the record file, hard links keep the file and its
// -wal and -shm as they were found (opening may delete a log it judges stale). A record its checks find
// damaged is moved to tessarindDb.db.corrupt-<ms>: a whole copy first, then the originals removed, so that a
// kill at any step leaves the originals or the whole copy, and the next start puts back or drops what a
// start cut short left.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace record_set_aside {

// Hard links of the file at path and its -wal and -shm under held + suffix; the suffixes linked. Links a
// start cut short left are dealt with first: dropped when redundant, put back when they are all that is
// left of what was found.
std::vector<std::string> linkAside(const std::string& path, const std::string& held);
// Removes the links linkAside took.
void dropLinks(const std::string& held, const std::vector<std::string>& linked);
// Moves a damaged record (as linked before the check) to path.corrupt-<ms>. False when the originals could
// not be replaced (they are then kept, and the links dropped).
bool setAside(const std::string& path, const std::string& held, const std::vector<std::string>& linked);
// Called after each step of setAside (a drill kills the program there).
void setStepHook(std::function<void()> hook);

}  // namespace record_set_aside
