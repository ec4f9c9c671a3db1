// The notice that the player's progress is not being saved: a tip bubble near the top of the window that
// stands on every screen for as long as the record is read-only, in memory or cannot be written, and a short
// one when saving works again. It follows the record's state, asked on every scene change and every half
// second.
#pragma once

#include <memory>

#include "game/data/singleton.h"
#include "game/record/sql_manager.h"
#include "game/ui/common_tips.h"

class RecordNotice : public Singleton<RecordNotice> {
  public:
    bool init() { return true; }

    // Starts following the record's state (at launch).
    void start();
    // Shows, changes or takes down the notice for the record's state now.
    void refresh();
    // The bubble standing now, or null.
    CommonTips* getTips() const { return tips_.get(); }

    // "The record cannot be written; progress made in this session will not be kept."
    static constexpr const char* kInMemoryText = "存档无法写入，本次游戏进度将不会被保存";
    // "The record can only be read, not written; progress made in this session will not be kept."
    static constexpr const char* kReadOnlyText = "存档只能读取、无法写入，本次游戏进度将不会被保存";
    // "Storage is full or failing; progress cannot be saved for now."
    static constexpr const char* kNotSavingText = "存储空间不足或读写出错，游戏进度暂时无法保存";
    // "Saving works again; progress has been saved."
    static constexpr const char* kResumedText = "存档恢复正常，游戏进度已保存";
    // How long the resumed notice stands.
    static constexpr float kResumedSeconds = 3.0f;
    static constexpr float kRefreshSeconds = 0.5f;
    // Gap between the bubble and the top edge: below the fight's HUD and general avatars, above the lanes.
    static constexpr float kTopGap = 130;

  private:
    friend class Singleton<RecordNotice>;
    RecordNotice() = default;
    // The text for the record's state now; null when there is nothing to say.
    const char* textNow();
    void show(const char* text);

    std::shared_ptr<CommonTips> tips_;
    const char* shown_ = nullptr;
    int resumedSeen_ = 0;
    float resumedLeft_ = 0;
};
