// scripts/install-deps against stand-ins of dpkg-query and apt-get: which package states count as there, and
// how it waits for another package manager's locks instead of failing at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/hosts/desktop/program_test_support.h"

namespace {
namespace fs = std::filesystem;

// apt's words when another apt holds the package lists.
const char* const kListsLocked =
    "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)";

struct InstallCase {
    const char* name;
    std::string statuses;              // "package status" lines; every other package is installed
    int refusals;                      // apt-get runs refused for a lock before one gets it
    bool otherError;                   // apt-get fails for another reason
    int lockWait;                      // seconds the script waits for the locks
    int code;                          // the script's exit status
    std::vector<std::string> aptRuns;  // the apt-get commands run (their first word and last argument)
};

class InstallDepsTest : public ::testing::TestWithParam<InstallCase> {
  protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() /
              ("tessarind-install-deps-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir / "bin");
        stub("dpkg-query",
             "pkg=\"${@: -1}\"\n"
             "line=$(grep -m1 \"^$pkg \" \"$STUB_DIR/statuses\")\n"
             "if [[ -n $line ]]; then printf '%s' \"${line#* }\"; else printf 'install ok installed'; fi\n");
        stub("apt-get",
             "echo \"$*\" >> \"$STUB_DIR/apt.log\"\n"
             "n=$(cat \"$STUB_DIR/refusals\")\n"
             "if ((n > 0)); then echo $((n - 1)) > \"$STUB_DIR/refusals\"; echo '" +
                 std::string(kListsLocked) +
                 "' >&2; exit 100; fi\n"
                 "if [[ -f \"$STUB_DIR/fail\" ]]; then echo 'E: Unable to locate package libsdl2-dev' >&2; "
                 "exit 100; fi\n");
        stub("sudo", "exec \"$@\"\n");
        stub("sleep", "");
    }
    void TearDown() override { fs::remove_all(dir); }

    void stub(const std::string& name, const std::string& body) {
        const fs::path p = dir / "bin" / name;
        std::ofstream(p) << "#!/bin/bash\n" << body;
        fs::permissions(p, fs::perms::owner_all);
    }
    // The apt-get runs the stand-in saw, each as its first word and its last argument.
    std::vector<std::string> aptRuns() const {
        std::vector<std::string> runs;
        std::ifstream in(dir / "apt.log");
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            std::vector<std::string> w;
            for (std::string word; words >> word;) w.push_back(word);
            // The lock timeout comes first, then the command.
            EXPECT_GE(w.size(), 3u) << line;
            if (w.size() < 3) continue;
            EXPECT_EQ(w[0], "-o") << line;
            EXPECT_EQ(w[1].rfind("DPkg::Lock::Timeout=", 0), 0u) << line;
            runs.push_back(w[2] + " " + w.back());
        }
        return runs;
    }

    fs::path dir;
};

TEST_P(InstallDepsTest, InstallsWhatIsMissingAndWaitsForTheLocks) {
    const InstallCase& c = GetParam();
    std::ofstream(dir / "statuses") << c.statuses;
    std::ofstream(dir / "refusals") << c.refusals;
    if (c.otherError) std::ofstream(dir / "fail") << "";
    const testsupport::Result r = testsupport::runCommand(
        "STUB_DIR='" + dir.string() + "' INSTALL_DEPS_LOCK_WAIT=" + std::to_string(c.lockWait) + " PATH='" +
        (dir / "bin").string() + ":'\"$PATH\" " + TESSARIND_SOURCE_DIR + "/scripts/install-deps 2>&1");
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_EQ(aptRuns(), c.aptRuns) << r.out;
    // The wait is said once, when a refused run is tried again.
    const bool triedAgain = std::count(c.aptRuns.begin(), c.aptRuns.end(), "update -qq") > 1;
    EXPECT_EQ(r.out.find("waiting up to") != std::string::npos, triedAgain) << r.out;
    if (c.code != 0) {
        EXPECT_NE(r.out.find("E: "), std::string::npos) << "apt's reason is shown: " << r.out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstallDepsTest,
    ::testing::Values(InstallCase{"EverythingInstalled", "", 0, false, 900, 0, {}},
                      InstallCase{
                          "TriggersPendingCountsAsInstalled",
                          "cmake install ok triggers-pending\nlibsdl2-dev install ok triggers-pending\n",
                          0,
                          false,
                          900,
                          0,
                          {}},
                      InstallCase{"HalfConfiguredIsInstalledAgain",
                                  "libsdl2-dev install ok half-configured\n",
                                  0,
                                  false,
                                  900,
                                  0,
                                  {"update -qq", "install libsdl2-dev"}},
                      InstallCase{"ListsLockedTwiceThenFree",
                                  "xdotool deinstall ok config-files\n",
                                  2,
                                  false,
                                  900,
                                  0,
                                  {"update -qq", "update -qq", "update -qq", "install xdotool"}},
                      InstallCase{"LockNeverFreedGivesUpAtTheDeadline",
                                  "xdotool unknown ok not-installed\n",
                                  1000,
                                  false,
                                  0,
                                  1,
                                  {"update -qq"}},
                      InstallCase{"AnotherErrorFailsAtOnce",
                                  "xdotool unknown ok not-installed\n",
                                  0,
                                  true,
                                  900,
                                  1,
                                  {"update -qq"}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
