// Where the program finds its assets: --assets, else $TESSARIND_ASSETS, else assets/ beside the program, else
// ../share/tessarind/assets/ from the program's folder, as an installed program (in bin/ or games/) has them.
#include "engine/resources/file_system.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "tests/engine/resources/resource_test_support.h"

namespace {

namespace fs = std::filesystem;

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
