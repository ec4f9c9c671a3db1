// The lazily created singleton: one instance, init once, and getInstance() from inside init() returns the
// object being initialised.
#include <gtest/gtest.h>

#include "game/app/singleton.h"

namespace {

class Probe : public Singleton<Probe> {
  public:
    bool init() {
        ++inits;
        seenFromInit = getInstance();
        return true;
    }
    int inits = 0;
    int untouched;  // no initialiser: value-initialised with the object
    Probe* seenFromInit = nullptr;
};

TEST(SingletonTest, GetInstanceFromInsideInitReturnsTheSameObject) {
    Probe* p = Probe::getInstance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->seenFromInit, p);
    EXPECT_EQ(p->inits, 1);
    EXPECT_EQ(p->untouched, 0);
}

TEST(SingletonTest, LaterCallsReturnTheSameObjectWithoutInitialisingAgain) {
    Probe* first = Probe::getInstance();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Probe::getInstance(), first);
    EXPECT_EQ(first->inits, 1);
}

}  // namespace
