// Opens battlefield selection and remembers, for this run of the program, the carousel index of the
// battlefield last started, so the carousel opens on it after a fight.
#pragma once

#include <memory>

#include "game/data/singleton.h"

class Chapter;

class ChapterFacade : public Singleton<ChapterFacade> {
  public:
    bool init() {
        lastSelectedIndex_ = 0;
        layer_.reset();
        return true;
    }
    // A new scene holding a new battlefield selection replaces the running one at once.
    void openChapterScene();
    void setLastSelectedIndex(int index) { lastSelectedIndex_ = index; }
    int getLastSelectedIndex() const { return lastSelectedIndex_; }
    // The screen last opened while it exists, else null.
    Chapter* getLayer() const;

  private:
    int lastSelectedIndex_ = 0;
    std::weak_ptr<Chapter> layer_;
};
