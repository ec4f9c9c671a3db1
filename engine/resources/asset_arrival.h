// The assets a host is still fetching while the game runs (the browser page downloads the fight's files
// after the menus'): a screen that needs them waits and shows how much has come. A host with every asset
// on disk reports nothing, and everything has arrived.
#pragma once

#include <functional>

namespace engine {

class AssetArrival {
  public:
    static AssetArrival* getInstance();

    // Makes the host's report the one asked: the part of the pending assets that has arrived, 0 … 1, and 1
    // once every one of them can be read. Null: nothing is pending.
    void setReport(std::function<float()> arrived) { report_ = std::move(arrived); }
    // The part arrived, clamped to 0 … 1; 1 without a report.
    float arrived() const;
    // Whether every asset can be read.
    bool complete() const { return arrived() >= 1; }

  private:
    std::function<float()> report_;
};

}  // namespace engine
