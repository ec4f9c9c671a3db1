// Shared helpers of the widget tests: fresh resource roots with generated images and files, drawing a node
// into a render queue, capturing log lines, and a running scene for touch tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/render_queue.h"
#include "engine/core/scene.h"

namespace widget_test {

// A new empty directory made the resource root, removed when the test program ends; ends with a separator.
std::string freshResourceRoot();
// A PNG filled with one colour.
void writePng(const std::string& root, const std::string& path, int w, int h, engine::Color4B c);
// A PNG of the given RGBA pixels (rows top to bottom).
void writePngPixels(const std::string& root, const std::string& path, int w, int h,
                    const std::vector<uint8_t>& rgba);
void writeText(const std::string& root, const std::string& path, const std::string& text);

// The quads a node and its subtree emit, drawn with the identity transform.
engine::RenderQueue draw(engine::Node& node);

// Collects log lines while alive.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return *lines_; }
    // Number of lines containing the text.
    size_t count(const std::string& text) const;

  private:
    std::shared_ptr<std::vector<std::string>> lines_;
};

// Waits for the texture loader and runs its completions (bitmap-font pages arrive through it).
void finishImageLoads();

// A scene made the running one (stepped once so it is on stage).
std::shared_ptr<engine::Scene> runScene();
// Drops the running scene and the director's state.
void resetDirector();

}  // namespace widget_test
