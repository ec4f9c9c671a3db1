// The version check: once per launch, when a network is available and a server configuration address is set
// ("serverConfigUrl" in the settings store), downloads the server file, and at most once per calendar day
// offers an update when the server's version text differs from the installed one. The check runs behind the
// game and never holds a screen: the player plays on while it downloads, and the update prompt comes over
// whatever screen is up when the answer comes.
#pragma once

#include <cstdint>
#include <string>

#include "game/data/singleton.h"

class VersionManager : public Singleton<VersionManager> {
  public:
    // Reads the installed version and makes files saved in the writable directory openable by bare name.
    bool init();

    // Called when warrior selection has entered: downloads the server file when a network is available.
    void checkVersion();
    // Starts the one download of this process, in the background.
    void downloadConfigFile();
    // The completion of a successful download: the once-a-day prompt check and its time stamp.
    void downloadHandler(const std::string& result);
    // True when no check has been stamped yet or the last one lies on another calendar day.
    bool noticeUpdateTime();
    const std::string& getLocalVersion() const { return localVersion_; }
    // The server file's "version", read once it is non-empty and then kept.
    std::string getServerVersion();
    // True when the server named a version and its text differs from the installed one.
    bool hasNewVersion();
    // Asks the player whether to update; while another box is up, again each second until it can.
    void updateNewVersion();
    // The player confirmed the update: the host performs it.
    void updateNewVersionHandler();

  private:
    friend class Singleton<VersionManager>;
    VersionManager() = default;
    void downloadFailed();
    int64_t lastNoticeUpdateTime();

    std::string localVersion_;
    std::string serverVersion_;
    bool downloadAllowed_ = true;
};
