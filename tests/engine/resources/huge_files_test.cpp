// Files larger than a read may be (sparse here, so they take no room on the disk): both readers stop at the
// cap and say why, and every reader of assets in the engine (property lists, pictures on either thread,
// bitmap fonts, the packaged settings defaults) refuses such a file with one log line instead of running out
// of memory.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/sdl/sdl_file_reader.h"
#include "engine/core/director.h"
#include "engine/core/log.h"
#include "engine/resources/file_system.h"
#include "engine/resources/property_list.h"
#include "engine/resources/texture_cache.h"
#include "engine/services/settings_store.h"
#include "engine/widgets/bitmap_font.h"
#include "resource_test_support.h"
#include "tests/wait_until.h"

namespace {
using engine::FileSystem;
namespace fs = std::filesystem;

// Makes sparse files at, just past and far past the read cap, and checks that whatever exceeds it
// is refused with a reason. The fixture gives each test a fresh resource root, collects the log
// lines in a vector and puts the SDL reader back afterwards. One test installs the two readers in
// turn and expects them to log nothing. The parameterised suite then hands a 64 GB file to one
// asset loader per case and expects a single log line. The cast to uintmax_t comes before the
// shift because 64 << 30 is 2^36, too big for a 32-bit int.
constexpr std::uintmax_t kHuge = std::uintmax_t{64} << 30;  // 64 GB

class HugeFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = resource_test::freshResourceRoot();
        engine::Log::setSink([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        // The sink captured this fixture, so it must go before the fixture does, or a later log
        // line would be pushed into a destroyed vector.
        engine::Log::setSink(nullptr);
        // The reader is global to the program, and the reader test ends with the plain one
        // installed.
        FileSystem::installReader(std::make_shared<engine::SdlFileReader>());
        fs::remove_all(root);
    }
    // A file of the given size that holds nothing (a hole), at a root-relative path.
    void sparse(const std::string& path, std::uintmax_t size) const {
        // resize_file needs an existing file, so an empty one is written first, which also creates
        // the folders.
        resource_test::writeText(root, path, "");
        fs::resize_file(root + path, size);
    }
    size_t linesWith(const std::string& text) const {
        size_t n = 0;
        // The comparison adds 0 or 1, so a line that holds the text twice still counts once.
        for (const std::string& l : log) n += l.find(text) != std::string::npos;
        return n;
    }

    std::string root;
    std::vector<std::string> log;
};

TEST_F(HugeFilesTest, EitherReaderReadsUpToTheCapAndRefusesPastIt) {
    sparse("exact.bin", FileSystem::kMaxFileBytes);
    // One byte past the cap, next to a file exactly at it, pins the limit as inclusive.
    sparse("over.bin", FileSystem::kMaxFileBytes + 1);
    sparse("huge.bin", kHuge);
    const std::shared_ptr<const FileSystem::Reader> readers[] = {std::make_shared<engine::SdlFileReader>(),
                                                                 nullptr};  // the plain one
    for (const auto& reader : readers) {
        SCOPED_TRACE(reader ? "SDL reader" : "plain reader");
        FileSystem::installReader(reader);
        std::string why;
        const auto exact = FileSystem::getInstance()->readText("exact.bin", &why);
        ASSERT_TRUE(exact) << why;
        EXPECT_EQ(exact->size(), FileSystem::kMaxFileBytes);
        for (const char* path : {"over.bin", "huge.bin"}) {
            EXPECT_FALSE(FileSystem::getInstance()->readBytes(path, &why)) << path;
            // rfind from position 0 can match only at the start, so this is a prefix test.
            // 67108864 is 64 * 1024 * 1024.
            EXPECT_EQ(why.rfind("larger than 67108864 bytes", 0), 0u) << why;
        }
    }
    EXPECT_TRUE(log.empty()) << "the file system leaves the telling to its callers";
}

struct ReaderCase {
    const char* name;
    const char* path;
    std::function<void(const std::string& path)> read;  // reads the path and checks that nothing was taken
};

// HugeFilesTest is already a Test, so only the parameter interface is added. TestWithParam would
// bring in a second Test base.
class HugeAssets : public HugeFilesTest, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(HugeAssets, AreRefusedWithOneLogLine) {
    sparse(GetParam().path, kHuge);
    GetParam().read(GetParam().path);
    // No line would mean a silent refusal, and two would mean the same failure was reported twice.
    EXPECT_EQ(linesWith(GetParam().path), 1u) << ::testing::PrintToString(log);
    EXPECT_EQ(linesWith("larger than 67108864 bytes"), 1u) << ::testing::PrintToString(log);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, HugeAssets,
    ::testing::Values(
        ReaderCase{"PropertyList", "ui/huge.plist",
                   [](const std::string& p) { EXPECT_FALSE(engine::PropertyList::load(p)); }},
        ReaderCase{"Picture", "ui/huge.png",
                   [](const std::string& p) {
                       // addImage returns a texture even on failure, so the refusal shows only in
                       // its being the placeholder.
                       EXPECT_TRUE(engine::TextureCache::getInstance()->addImage(p)->isPlaceholder());
                   }},
        ReaderCase{"PictureOnTheLoaderThread", "ui/huge_async.png",
                   [](const std::string& p) {
                       // The optional tells "not called yet" apart from "called with a null
                       // texture", which is an accepted answer below.
                       std::optional<engine::TexturePtr> done;
                       engine::TextureCache::getInstance()->addImageAsync(
                           p, [&done](engine::TexturePtr texture) { done = std::move(texture); });
                       // Completions are delivered inside the director's step, so waiting without
                       // stepping would never end in an answer.
                       testsupport::waitUntil([&done] { return done.has_value(); },
                                              testsupport::kGenerousWait,
                                              [] { engine::Director::getInstance()->step(0); });
                       ASSERT_TRUE(done) << "the loader never answered";
                       EXPECT_TRUE(!*done || (*done)->isPlaceholder());
                   }},
        ReaderCase{"BitmapFont", "font/huge.fnt",
                   [](const std::string& p) { EXPECT_EQ(engine::BitmapFont::fromFile(p), nullptr); }},
        ReaderCase{"PackagedDefaults", "settings/huge.json",
                   [](const std::string& p) {
                       engine::SettingsStore::getInstance()->loadDefaults(p);
                       // Getting the caller's own fallback back shows that the store holds no
                       // value for this key.
                       EXPECT_EQ(engine::SettingsStore::getInstance()->getString("serverConfigUrl", "none"),
                                 "none");
                   }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
