// The frame read-out's figures over a rolling second, its log line once a minute, and the overlay it hands
// the director.
#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "hosts/app/frame_readout.h"

TEST(FrameReadout, FiguresCoverTheLastSecond) {
    FrameReadout readout;
    double t = 0;
    // A steady second at 60 fps with one 50 ms hitch in it.
    for (int i = 0; i < 60; ++i) {
        const double frame = i == 30 ? 0.05 : 1.0 / 60;
        t += frame;
        readout.addFrame(t, frame, 7);
    }
    EXPECT_GE(readout.framesPerSecond(), 57);
    EXPECT_LE(readout.framesPerSecond(), 60);
    EXPECT_DOUBLE_EQ(readout.worstFrameMs(), 50);
    EXPECT_EQ(readout.batches(), 7);
    // A second later the hitch has left the window.
    for (int i = 0; i < 60; ++i) {
        t += 1.0 / 60;
        readout.addFrame(t, 1.0 / 60, 9);
    }
    EXPECT_NEAR(readout.worstFrameMs(), 1000.0 / 60, 1e-6);
    EXPECT_NE(readout.line().find(" fps, worst frame 16.7 ms, 9 draw batches"), std::string::npos)
        << readout.line();
}

TEST(FrameReadout, LogsOnceAMinute) {
    FrameReadout readout;
    EXPECT_FALSE(readout.logDue(100)) << "nothing measured yet";
    readout.addFrame(1, 0.016, 1);
    EXPECT_FALSE(readout.logDue(30));
    EXPECT_TRUE(readout.logDue(61));
    EXPECT_FALSE(readout.logDue(100));
    EXPECT_TRUE(readout.logDue(121.5));
}

TEST(FrameReadout, F3ShowsAndHidesTheOverlayOverTheScene) {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    FrameReadout readout;
    readout.toggle();
    EXPECT_TRUE(readout.isShown());
    EXPECT_TRUE(director->isDisplayStats());
    readout.refresh(0);
    director->drawScene();
    EXPECT_FALSE(director->lastQueue().quads.empty()) << "the overlay draws without any scene";
    readout.toggle();
    EXPECT_FALSE(director->isDisplayStats());
    director->drawScene();
    EXPECT_TRUE(director->lastQueue().quads.empty());
    director->reset();
}
