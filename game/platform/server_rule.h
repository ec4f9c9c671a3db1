// Values of the downloaded server configuration file "server_android.txt" in the writable directory: a JSON
// object of string members.
#pragma once

#include <string>

#include "game/data/singleton.h"

class ServerRule : public Singleton<ServerRule> {
  public:
    // The name of the saved file in the writable directory.
    inline static const std::string kFileName = "server_android.txt";

    bool init() { return true; }

    // The string member name of the saved file; empty when the file, the member or a string value is missing.
    std::string getServerAttribute(const std::string& name);
    // The current client version ("version").
    std::string getVersion();
    // The address of the client update ("clientUpdateVersionUrl").
    std::string getNewVersionUrl();

  private:
    friend class Singleton<ServerRule>;
    ServerRule() = default;
};
