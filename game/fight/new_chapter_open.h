// The new-battlefield pop-up: the battlefield's mini map on a plate that glides in from the left behind the
// edge of a small view, with the congratulation caption; it removes itself 2 s after it appears.
#pragma once

#include <memory>

#include "engine/core/node.h"
#include "engine/widgets/scroll_view.h"

class NewChapterOpen : public engine::Node {
  public:
    static std::shared_ptr<NewChapterOpen> create(int sceneId) { return make<NewChapterOpen>(sceneId); }
    explicit NewChapterOpen(int sceneId) : sceneId_(sceneId) {}

    bool initContent() override;
    // Arms the removal 2 s later.
    void onEnter() override;
    const char* typeName() const override { return "NewChapterOpen"; }

    int getSceneId() const { return sceneId_; }
    engine::ScrollView* getScrollView() const { return view_.get(); }

    static constexpr engine::Size kViewSize{537, 370};
    static constexpr const char* kCaption = "恭喜开启新关卡";

  private:
    int sceneId_;
    engine::ScrollViewPtr view_;
};
