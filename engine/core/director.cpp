// The frame step and scene changes.
#include "engine/core/director.h"

#include "engine/core/clock.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"

namespace engine {

Director* Director::getInstance() {
    static Director* pIns = ResetRegistry::makeInstance<Director>();
    return pIns;
}

void Director::setFrameSize(Size pixels) {
    frameSize_ = pixels;
}

void Director::setDesignResolutionSize(Size design, ResolutionPolicy policy) {
    (void)policy;  // exact fit is the only policy: the design area is stretched over the whole frame
    designSize_ = design;
    designSet_ = true;
}

Vec2 Director::windowToDesign(Vec2 p, Size windowSize) const {
    Size design = getWinSize();
    if (windowSize.width <= 0 || windowSize.height <= 0) return p;
    return {p.x * design.width / windowSize.width, design.height - p.y * design.height / windowSize.height};
}

void Director::runWithScene(std::shared_ptr<Scene> scene) {
    next_ = std::move(scene);
}
void Director::replaceScene(std::shared_ptr<Scene> scene) {
    next_ = std::move(scene);
}

void Director::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(tasksMutex_);
    tasks_.push_back(std::move(task));
}

void Director::runTasks() {
    std::vector<std::function<void()>> run;
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        run.swap(tasks_);
    }
    for (auto& t : run) t();
}

void Director::applySceneChange() {
    // A scene change made while entering the new scene waits for the next step.
    if (!next_) return;
    std::shared_ptr<Scene> incoming = std::move(next_);
    next_.reset();
    if (running_) {
        std::shared_ptr<Scene> old = running_;
        old->onExit();
        old->cleanup();
    }
    running_ = incoming;
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
    if (sceneChanged_) sceneChanged_();
}

void Director::step(float dt) {
    Clock::current().advance(static_cast<double>(dt));
    runTasks();
    applySceneChange();
    scheduler_.update(dt);
    actions_.update(dt);
    ++frames_;
    totalTime_ += static_cast<double>(dt);
    if (renderer_ && !animationStopped_) drawScene();
}

void Director::drawScene() {
    queue_.clear();
    queue_.designSize = getWinSize();
    if (running_) {
        DrawContext ctx{queue_, AffineTransform::identity(), 1.0f};
        running_->visit(ctx);
    }
    if (displayStats_ && statsNode_) {
        DrawContext ctx{queue_, AffineTransform::identity(), 1.0f};
        statsNode_->visit(ctx);
    }
    if (renderer_) renderer_->render(queue_);
}

void Director::reset() {
    if (running_) {
        running_->onExit();
        running_->cleanup();
    }
    running_.reset();
    next_.reset();
    statsNode_.reset();
    sceneChanged_ = nullptr;
    {
        std::lock_guard<std::mutex> lock(tasksMutex_);
        tasks_.clear();
    }
    // Whatever timers, actions and handlers outlived their scene (those of managers, say) go too.
    scheduler_ = Scheduler();
    actions_ = ActionManager();
    touches_ = TouchDispatcher();
    input_ = InputDispatcher();
    designSet_ = false;
    endRequested_ = false;
    animationStopped_ = false;
}

}  // namespace engine
