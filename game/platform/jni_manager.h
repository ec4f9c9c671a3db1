// The calls between the game and its host application: the outgoing static host methods (version, network
// state, update) made through the installed HostBridge with the log lines the host side relies on, and the
// dispatch of the messages the host sends to the library's native entry point.
#pragma once

#include <string>

#include "game/data/singleton.h"
#include "game/platform/host_bridge.h"

class JniManager : public Singleton<JniManager> {
  public:
    inline static const HostMethod kGetVersion{"com/korvane/tessarind/VersionManager", "getVersion",
                                               "()Ljava/lang/String;"};
    inline static const HostMethod kIsOpenNetwork{"com/korvane/tessarind/NetStateManager", "isOpenNetwork",
                                                  "()I"};
    inline static const HostMethod kStartUpdateNewVersion{"com/korvane/tessarind/VersionManager",
                                                          "StartUpdateNewVersion", "()V"};
    // The host's message asking for the exit question (a message to the native entry point, not a
    // notification).
    static constexpr const char* kExitGameMessage = "noticeExitGame";

    bool init() { return true; }

    // The host application's version text; empty when the host lacks the method.
    std::string jniGetVersion();
    // The host's network state (1: a connection is available); 0 when the host lacks the method.
    int jniGetNetState();
    // Asks the host to update the application.
    void jniUpdateNewVersion();

    // A message from the host's native entry point: kExitGameMessage asks the exit question; others are
    // ignored.
    void handleHostMessage(const std::string& message);

  private:
    friend class Singleton<JniManager>;
    JniManager() = default;
    // Looks the method up and logs whether it exists.
    bool find(const HostMethod& method);
};
