// FileSystem: writes never go through a link planted beside the target, directories are absolute once set,
// relative paths are read through the installed reader (and files only it sees are found),
// the default writable directory is absolute even without HOME, and the assets are found from --assets, else
// $TESSARIND_ASSETS, else assets/ beside the program, else ../share/tessarind/assets/ from the program's
// folder, as an installed program (in bin/ or games/) has them.
#include "engine/resources/file_system.h"

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/backends/sdl/sdl_file_reader.h"
#include "tests/engine/resources/resource_test_support.h"

namespace {
namespace fs = std::filesystem;
using engine::FileSystem;

// Installs a reader (null: the plain one) for a part of a test; SDL's, which every test starts with, again
// after it.
class ReaderScope {
  public:
    explicit ReaderScope(std::shared_ptr<const FileSystem::Reader> reader) {
        FileSystem::installReader(std::move(reader));
    }
    ~ReaderScope() { FileSystem::installReader(std::make_shared<engine::SdlFileReader>()); }
    ReaderScope(const ReaderScope&) = delete;
    ReaderScope& operator=(const ReaderScope&) = delete;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class FileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("file-system-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// Links planted as the old fixed temporary name and as the target itself: the files they point to keep
// their bytes, the target becomes a regular file with the new bytes, and no temporary is left.
TEST_F(FileSystemTest, AWriteNeverGoesThroughAPlantedLink) {
    const fs::path precious = dir_ / "precious", other = dir_ / "other";
    std::ofstream(precious) << "mine";
    std::ofstream(other) << "also mine";
    fs::create_symlink(precious, dir_ / "settings.json.tmp");
    ASSERT_TRUE(FileSystem::writeFileAtomically((dir_ / "settings.json").string(), "new"));
    fs::create_symlink(other, dir_ / "server.txt");
    ASSERT_TRUE(FileSystem::writeFileAtomically((dir_ / "server.txt").string(), "fresh"));

    EXPECT_EQ(slurp(precious), "mine");
    EXPECT_EQ(slurp(other), "also mine");
    for (const char* name : {"settings.json", "server.txt"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / name))) << name;
    }
    EXPECT_EQ(slurp(dir_ / "settings.json"), "new");
    EXPECT_EQ(slurp(dir_ / "server.txt"), "fresh");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
    EXPECT_EQ(entries, 5);  // precious, other, the planted link, and the two targets
    // A directory that cannot be written to fails without leaving anything.
    EXPECT_FALSE(FileSystem::writeFileAtomically((dir_ / "missing" / "x").string(), "x"));
}

TEST_F(FileSystemTest, DirectoriesAreAbsoluteOnceSet) {
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_);
    FileSystem files;
    files.setResourceRoot("assets");
    files.setWritablePath("data");
    files.addSearchPath("extra");
    fs::current_path(cwd);  // a later change of directory changes nothing
    EXPECT_EQ(files.getResourceRoot(), (dir_ / "assets").string() + "/");
    EXPECT_EQ(files.getWritablePath(), (dir_ / "data").string() + "/");
    EXPECT_TRUE(fs::is_directory(dir_ / "data"));
    fs::create_directories(dir_ / "assets");
    fs::create_directories(dir_ / "extra");
    std::ofstream(dir_ / "assets" / "a.txt") << "root";
    std::ofstream(dir_ / "extra" / "b.txt") << "search";
    EXPECT_EQ(files.fullPathFor("a.txt"), (dir_ / "assets" / "a.txt").string());
    EXPECT_EQ(files.readText("b.txt"), "search");
    EXPECT_EQ(files.readText(files.fullPathFor("a.txt")), "root");  // a resolved path resolves to itself
}

// As on Android, where the root is empty and SDL opens relative paths inside the APK: relative paths are
// what the reader opens (here against the working directory), a directory is no file, and a whole file of
// several read chunks comes back byte for byte, through SDL's RWops and the plain reader alike.
TEST_F(FileSystemTest, WithoutARootRelativePathsAreReadThroughTheReader) {
    std::string bytes;
    for (int i = 0; i < 50000; ++i) bytes += static_cast<char>(i % 251);  // NULs, CRs and LFs among them
    fs::create_directories(dir_ / "xml" / "sub");
    std::ofstream(dir_ / "xml" / "big.bin", std::ios::binary) << bytes;
    std::ofstream(dir_ / "xml" / "empty.txt");
    const fs::path cwd = fs::current_path();
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain reader" : "SDL reader");
        ReaderScope scope(plain ? nullptr : std::make_shared<engine::SdlFileReader>());
        fs::current_path(dir_);
        FileSystem files;
        files.setResourceRoot("");
        EXPECT_EQ(files.getResourceRoot(), "");
        EXPECT_EQ(files.fullPathFor("xml/big.bin"), "xml/big.bin");
        const auto read = files.readBytes("xml/big.bin");
        const auto empty = files.readText("xml/empty.txt");
        const bool sawDirectory = files.exists("xml/sub"), sawMissing = files.exists("xml/missing.xml");
        const auto missing = files.readText("xml/missing.xml");
        fs::current_path(cwd);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(std::string(read->begin(), read->end()), bytes);
        EXPECT_EQ(empty, "");
        EXPECT_FALSE(sawDirectory);
        EXPECT_FALSE(sawMissing);
        EXPECT_FALSE(missing.has_value());
    }
}

// A file only the installed reader sees (one inside the application's package) is found and read by its
// relative path; the plain reader, which sees the disk alone, finds nothing there.
TEST_F(FileSystemTest, AFileOnlyTheReaderSeesIsFoundAndRead) {
    class PackageReader : public FileSystem::Reader {
      public:
        bool opensUnlisted(const std::string& path) const override { return path == "pack/inside.xml"; }
        std::optional<std::string> read(const std::string& fullPath, std::uintmax_t,
                                        std::string&) const override {
            if (fullPath == "pack/inside.xml") return std::string("<inside/>");
            return std::nullopt;
        }
    };
    FileSystem files;
    files.setResourceRoot("");
    {
        ReaderScope scope(std::make_shared<PackageReader>());
        EXPECT_EQ(files.fullPathFor("pack/inside.xml"), "pack/inside.xml");
        EXPECT_EQ(files.readText("pack/inside.xml"), "<inside/>");
        EXPECT_FALSE(files.exists("pack/other.xml"));
    }
    ReaderScope scope(nullptr);
    EXPECT_FALSE(files.exists("pack/inside.xml"));
    EXPECT_FALSE(files.readText("pack/inside.xml").has_value());
}

TEST_F(FileSystemTest, WithoutHomeTheDataDirectoryIsTheAccountsHome) {
    for (const char* name : {"TESSARIND_DATA_DIR", "XDG_DATA_HOME"}) ::unsetenv(name);
    const char* home = std::getenv("HOME");
    const std::string saved = home ? home : "";
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_NE(pw, nullptr);
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        SCOPED_TRACE(value ? value : "(unset)");
        if (value) {
            ::setenv("HOME", value, 1);
        } else {
            ::unsetenv("HOME");
        }
        const std::string dir = FileSystem::resolveWritablePath("");
        EXPECT_EQ(dir, std::string(pw->pw_dir) + (std::string(pw->pw_dir).back() == '/' ? "" : "/") +
                           ".local/share/tessarind/");
    }
    if (home) ::setenv("HOME", saved.c_str(), 1);
}

// An account whose home does not exist (service accounts name /nonexistent) and no HOME: a private folder
// under the temporary directory, not a folder that cannot be made. Run as such an account in a child.
TEST_F(FileSystemTest, WithoutHomeAndWithoutAnExistingHomeTheDataDirectoryIsPrivateAndTemporary) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to become an account without a home";
    const passwd* pw = ::getpwuid(65534);
    if (!pw || !pw->pw_dir || fs::is_directory(pw->pw_dir)) GTEST_SKIP() << "no account without a home";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (const char* name : {"TESSARIND_DATA_DIR", "XDG_DATA_HOME", "HOME"}) ::unsetenv(name);
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) ::_exit(10);
        const std::string dir = FileSystem::resolveWritablePath("");
        const bool made = dir.rfind(fs::temp_directory_path().string(), 0) == 0 && fs::is_directory(dir);
        std::error_code ec;
        fs::remove(dir, ec);  // when empty
        ::_exit(made ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(FileSystemTest, OnlyAnAbsoluteXdgDataHomeIsUsed) {
    ::unsetenv("TESSARIND_DATA_DIR");
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string savedXdg = xdg ? xdg : "";
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    ::setenv("HOME", "/home/player", 1);
    const struct {
        const char* xdg;
        const char* dir;
    } cases[] = {
        {"/data/share", "/data/share/tessarind/"},
        {"/data/share/", "/data/share/tessarind/"},
        {"relative/share", "/home/player/.local/share/tessarind/"},
        {"./share", "/home/player/.local/share/tessarind/"},
        {"", "/home/player/.local/share/tessarind/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg);
        ::setenv("XDG_DATA_HOME", c.xdg, 1);
        EXPECT_EQ(FileSystem::resolveWritablePath(""), c.dir);
    }
    if (xdg)
        ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    if (home)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

class ResourceRootTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* env = std::getenv("TESSARIND_ASSETS")) saved_ = env;
        unsetenv("TESSARIND_ASSETS");
        prefix_ = resource_test::freshResourceRoot();
    }
    void TearDown() override {
        if (saved_.empty())
            unsetenv("TESSARIND_ASSETS");
        else
            setenv("TESSARIND_ASSETS", saved_.c_str(), 1);
        fs::remove_all(prefix_);
    }
    std::string saved_;
    std::string prefix_;
};

TEST_F(ResourceRootTest, OptionThenEnvironmentThenBesideTheProgramThenTheInstalledShare) {
    const std::string games = prefix_ + "games";
    fs::create_directories(games);
    // Installed: nothing beside the program, so the share folder of its prefix.
    EXPECT_EQ(engine::FileSystem::resolveResourceRoot("", games), games + "/../share/tessarind/assets/");
    // A build folder: assets/ beside the program wins over the share folder.
    fs::create_directories(games + "/assets");
    EXPECT_EQ(engine::FileSystem::resolveResourceRoot("", games), games + "/assets/");
    setenv("TESSARIND_ASSETS", "/from/env", 1);
    EXPECT_EQ(engine::FileSystem::resolveResourceRoot("", games), "/from/env/");
    EXPECT_EQ(engine::FileSystem::resolveResourceRoot("/from/option", games), "/from/option/");
    // An empty variable counts as unset.
    setenv("TESSARIND_ASSETS", "", 1);
    EXPECT_EQ(engine::FileSystem::resolveResourceRoot("", games), games + "/assets/");
}

}  // namespace
