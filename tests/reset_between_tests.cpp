// Linked into every test program: before each test starts, every process-wide instance (the director, the
// caches, the game's singletons) goes back to its freshly made state, so a test passes or fails the same run
// alone, after the others of its program or in a shuffled order.
#include <gtest/gtest.h>

#include "engine/core/reset_registry.h"

namespace {

class ResetBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::ResetRegistry::resetAll(); }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest);
    return true;
}();

}  // namespace
