// The director: the running scene, the design resolution, the frame step and the main-thread task queue. It
// owns the scheduler, the action manager and the touch and input dispatchers.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/geometry.h"
#include "engine/core/input_listener.h"
#include "engine/core/render_queue.h"
#include "engine/core/scheduler.h"
#include "engine/core/touch_dispatcher.h"

namespace engine {

class Node;
class Scene;

enum class ResolutionPolicy { ExactFit };

class Director {
  public:
    static Director* getInstance();

    // --- Display -------------------------------------------------------------------------------------
    // The size of the drawing surface in pixels. Until a design resolution is set, the design size equals it.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(Size design, ResolutionPolicy policy = ResolutionPolicy::ExactFit);
    bool hasDesignResolution() const { return designSet_; }
    // The design size in points (the window size every layout uses).
    Size getWinSize() const { return designSet_ ? designSize_ : frameSize_; }
    Size getVisibleSize() const { return getWinSize(); }
    void setContentScaleFactor(float f) { contentScale_ = f; }
    float getContentScaleFactor() const { return contentScale_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    // The frame-statistics node the host builds: drawn over the running scene while the statistics are shown.
    void setStatsNode(std::shared_ptr<Node> node) { statsNode_ = std::move(node); }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // Maps a point of a window of the given size (pixels, y down) to design coordinates (exact fit, y up).
    Vec2 windowToDesign(Vec2 windowPoint, Size windowSize) const;

    // --- Scenes --------------------------------------------------------------------------------------
    // Both take effect at the start of the next step.
    void runWithScene(std::shared_ptr<Scene> scene);
    void replaceScene(std::shared_ptr<Scene> scene);
    Scene* getRunningScene() const { return running_.get(); }
    std::shared_ptr<Scene> getRunningSceneShared() const { return running_; }
    // Called after each scene change, once the new scene has entered the stage.
    void setSceneChangeListener(std::function<void()> listener) { sceneChanged_ = std::move(listener); }
    // True once a scene has been given to runWithScene or replaceScene (even before it runs).
    bool hasScene() const { return running_ || next_; }

    // --- The frame -----------------------------------------------------------------------------------
    // One frame: posted tasks, the pending scene change, timers and updates, actions, then drawing.
    void step(float dt);
    // Queues a task for the main thread; safe from any thread.
    void post(std::function<void()> task);
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }
    void stopAnimation() { animationStopped_ = true; }
    void startAnimation() { animationStopped_ = false; }
    bool isAnimationStopped() const { return animationStopped_; }
    uint64_t getTotalFrames() const { return frames_; }
    double getTotalTime() const { return totalTime_; }

    // --- Drawing -------------------------------------------------------------------------------------
    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* getRenderer() const { return renderer_; }
    // Visits the running scene into the render queue and hands it to the renderer (when there is one).
    void drawScene();
    const RenderQueue& lastQueue() const { return queue_; }

    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actions_; }
    TouchDispatcher* getTouchDispatcher() { return &touches_; }
    InputDispatcher* getInputDispatcher() { return &input_; }

    // Drops the running scene (after its onExit and cleanup), everything pending, every timer, action and
    // touch or input handler left, the scene change listener and the design resolution; for tests and
    // shutdown.
    void reset();

  private:
    friend class ResetRegistry;
    Director() = default;
    // Ends the running scene first, while the scheduler and dispatchers its nodes leave are still there.
    ~Director() { reset(); }
    void applySceneChange();
    void runTasks();

    Size frameSize_{1136, 640};
    Size designSize_{1136, 640};
    bool designSet_ = false;
    float contentScale_ = 1;
    bool displayStats_ = false;
    std::shared_ptr<Node> statsNode_;
    double animationInterval_ = 1.0 / 60;

    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> next_;
    std::function<void()> sceneChanged_;

    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;

    bool endRequested_ = false;
    bool animationStopped_ = false;
    uint64_t frames_ = 0;
    double totalTime_ = 0;

    Renderer* renderer_ = nullptr;
    RenderQueue queue_;
    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touches_;
    InputDispatcher input_;
};

}  // namespace engine
