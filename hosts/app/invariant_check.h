// The in-process checks of a soak run (--check-invariants): once per game minute of an autoplay, every
// soldier in the soldier list is on stage in the running scene, gold is not negative and the treasure bowl
// holds no more than its capacity; the running scene's node count is logged each time, so that a soak can see
// whether it stays flat. A broken invariant logs one line and fails the run.
#pragma once

#include <string>

class InvariantCheck {
  public:
    // Game seconds between two checks.
    static constexpr double kPeriodSeconds = 60;

    // Runs the checks once a period has passed since the last ones (the first at kPeriodSeconds).
    void afterFrame(double gameTime);
    // Runs the checks now and logs the figures; returns how many invariants are broken (each logged once).
    int checkNow(double gameTime);
    // True once any check found a broken invariant.
    bool failed() const { return broken_ > 0; }

    // The nodes of the running scene, the scene included; 0 without one.
    static int countSceneNodes();

  private:
    // Logs a broken invariant.
    void report(double gameTime, const std::string& what);

    double next_ = kPeriodSeconds;
    int broken_ = 0;
};
