// An installed interface: the defaults answer until an implementation is installed, an implementation that
// goes away removes only itself (a later one installed over it stays), and a reset brings the defaults back.
#include <gtest/gtest.h>

#include "engine/core/reset_registry.h"
#include "game/data/installable.h"

namespace {

class Answer : public Installable<Answer> {
  public:
    virtual ~Answer() = default;
    virtual int get() const { return 0; }
};

class Fixed : public Answer {
  public:
    explicit Fixed(int value) : value_(value) {}
    int get() const override { return value_; }

  private:
    int value_;
};

TEST(InstallableTest, InstalledAnswersUntilItGoesAndTheDefaultsAnswerWithoutOne) {
    EXPECT_EQ(Answer::installed().get(), 0);
    Fixed first(1), second(2);
    Answer::install(&first);
    EXPECT_EQ(Answer::installed().get(), 1);
    Answer::install(&second);
    Answer::uninstall(&first);
    EXPECT_EQ(Answer::installed().get(), 2) << "one that was replaced does not remove its successor";
    Answer::uninstall(&second);
    EXPECT_EQ(Answer::installed().get(), 0);
    Answer::install(nullptr);
    EXPECT_EQ(Answer::installed().get(), 0);
}

TEST(InstallableTest, AResetBringsTheDefaultsBack) {
    static Fixed kept(5);
    Answer::install(&kept);
    engine::ResetRegistry::resetAll();
    EXPECT_EQ(Answer::installed().get(), 0);
}

}  // namespace
