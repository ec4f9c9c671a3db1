// The lazily created singleton: one instance, init once, getInstance() from inside init() returns the
// object being initialised, and a reset gives a freshly initialised object at the same address.
#include <gtest/gtest.h>

#include "engine/core/reset_registry.h"
#include "game/data/singleton.h"

namespace {

class Probe : public Singleton<Probe> {
  public:
    bool init() {
        ++inits;
        seenFromInit = getInstance();
        return true;
    }
    ~Probe() { ++ended; }
    static inline int ended = 0;
    int inits = 0;
    int state = 0;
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

TEST(SingletonTest, AResetEndsTheInstanceAndTheNextCallMakesItAfreshInPlace) {
    Probe* first = Probe::getInstance();
    first->state = 7;
    const int endedBefore = Probe::ended;
    engine::ResetRegistry::resetAll();
    EXPECT_EQ(Probe::ended, endedBefore + 1);
    engine::ResetRegistry::resetAll();
    EXPECT_EQ(Probe::ended, endedBefore + 1) << "an instance not made again is not ended twice";
    Probe* again = Probe::getInstance();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->state, 0);
    EXPECT_EQ(again->inits, 1);
    EXPECT_EQ(again->seenFromInit, again);
}

}  // namespace
