// The frame read-out of the desktop window: frames per second, the longest frame of the last second and the
// draw batches of the last frame, measured on the real clock between presented frames. F3 shows it in the
// window's top left corner, drawn over the scene; with --log the same figures go to the log once a minute.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "engine/core/layer.h"
#include "engine/widgets/label.h"

class FrameReadout {
  public:
    // Seconds between two lines in the log.
    static constexpr double kLogInterval = 60;

    // One presented frame that ended at now (real seconds), lasted seconds and drew in batches.
    void addFrame(double now, double seconds, int batches);
    // Frames presented in the last second, the longest of them in milliseconds, the batches of the last one.
    int framesPerSecond() const { return static_cast<int>(recent_.size()); }
    double worstFrameMs() const;
    int batches() const { return batches_; }
    // The figures as one line: "60 fps, worst frame 17.1 ms, 12 draw batches".
    std::string line() const;
    // True once a log interval has passed since the first frame or the last true answer.
    bool logDue(double now);

    // F3: shows or hides the overlay; the overlay node (built on first show) is handed to the director.
    void toggle();
    bool isShown() const { return shown_; }
    // Refreshes the overlay's text (a few times a second, as the label renders again when it changes).
    void refresh(double now);

  private:
    struct Frame {
        double end, seconds;
    };
    std::deque<Frame> recent_;
    int batches_ = 0;
    double lastLog_ = -1;
    double lastRefresh_ = -1;
    bool shown_ = false;
    std::shared_ptr<engine::ColorLayer> panel_;
    std::shared_ptr<engine::Label> label_;
};
