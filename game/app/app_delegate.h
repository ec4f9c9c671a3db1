// The launch, background and foreground hooks the host calls.
#pragma once

#include <optional>

#include "engine/core/geometry.h"
#include "engine/core/texture.h"

class AppDelegate {
  public:
    // Configures the display, picks the design resolution, has every scene change bring the record file up
    // to date and opens warrior selection. Returns true.
    bool applicationDidFinishLaunching();
    // Stops drawing, pauses music and effects, and brings the record file up to date.
    void applicationDidEnterBackground();
    // Restarts drawing and resumes music and effects.
    void applicationWillEnterForeground();

    // The design size for a frame of the given pixel size, or nothing when the height is already 640.
    // Logs the ratios it compared.
    static std::optional<engine::Size> chooseDesignResolution(engine::Size frame);

    // The format images are kept in once decoded.
    static constexpr engine::PixelFormat kTextureFormat = engine::PixelFormat::RGBA4444;
};
