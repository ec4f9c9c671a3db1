// Shows and hides the busy overlay on the topmost layer of the running scene, one at a time. The facade holds
// the overlay from showLoading until hideLoading; an overlay whose scene has been replaced meanwhile has left
// with it and is only forgotten.
#pragma once

#include <memory>

#include "game/data/singleton.h"
#include "game/ui/common_loading.h"

class CommonLoadingFacade : public Singleton<CommonLoadingFacade> {
  public:
    bool init() {
        loading_.reset();
        return true;
    }

    // Adds the overlay unless one is shown.
    void showLoading();
    // Removes the overlay when one is held; otherwise does nothing.
    void hideLoading();

    CommonLoading* getLoading() const { return loading_.get(); }

  private:
    std::shared_ptr<CommonLoading> loading_;
};
