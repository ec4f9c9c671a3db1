// Frame figures of the desktop window and their overlay.
#include "frame_readout.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/director.h"

namespace {
constexpr double kRefreshSeconds = 0.25;
constexpr float kFontSize = 16, kMargin = 6;
}  // namespace

void FrameReadout::addFrame(double now, double seconds, int batches) {
    recent_.push_back({now, seconds});
    while (!recent_.empty() && recent_.front().end <= now - 1.0) recent_.pop_front();
    batches_ = batches;
    if (lastLog_ < 0) lastLog_ = now;
}

double FrameReadout::worstFrameMs() const {
    double worst = 0;
    for (const Frame& f : recent_) worst = std::max(worst, f.seconds);
    return worst * 1000;
}

std::string FrameReadout::line() const {
    char text[96];
    std::snprintf(text, sizeof text, "%d fps, worst frame %.1f ms, %d draw batches", framesPerSecond(),
                  worstFrameMs(), batches_);
    return text;
}

bool FrameReadout::logDue(double now) {
    if (lastLog_ < 0 || now - lastLog_ < kLogInterval) return false;
    lastLog_ = now;
    return true;
}

void FrameReadout::toggle() {
    shown_ = !shown_;
    engine::Director* director = engine::Director::getInstance();
    director->setDisplayStats(shown_);
    if (!shown_ || panel_) {
        director->setStatsNode(shown_ ? panel_ : nullptr);
        return;
    }
    label_ = engine::Label::create(line(), "", kFontSize, {}, engine::TextHAlignment::Left);
    panel_ = engine::ColorLayer::create({0, 0, 0, 170}, 10, 10);
    if (!label_ || !panel_) {
        shown_ = false;
        director->setDisplayStats(false);
        return;
    }
    label_->setAnchorPoint({0, 0});
    label_->setPosition(kMargin, kMargin / 2);
    panel_->addChild(label_);
    lastRefresh_ = -1;
    director->setStatsNode(panel_);
}

void FrameReadout::refresh(double now) {
    if (!shown_ || !label_ || (lastRefresh_ >= 0 && now - lastRefresh_ < kRefreshSeconds)) return;
    lastRefresh_ = now;
    label_->setString(line());
    const engine::Size text = label_->getContentSize();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    panel_->setContentSize({text.width + 2 * kMargin, text.height + kMargin});
    panel_->setPosition(0, win.height - text.height - kMargin);
}
