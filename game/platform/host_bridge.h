// The way to the host application's static methods (on Android, Java methods over JNI). A method is named by
// its class path ("com/korvane/tessarind/VersionManager"), its name and its JNI signature. The Android
// library installs its JNI bridge when the Java VM loads it; every other program uses the desktop bridge,
// which gives the same answers itself.
#pragma once

#include <memory>
#include <string>

struct HostMethod {
    std::string classPath;
    std::string name;
    std::string signature;
    bool operator==(const HostMethod&) const = default;
};

class HostBridge {
  public:
    virtual ~HostBridge() = default;

    // The bridge in use: the installed one, else a desktop bridge.
    static HostBridge& current();
    // Installs a bridge (null goes back to the desktop bridge).
    static void install(std::shared_ptr<HostBridge> bridge);

    // Whether the host has this static method.
    virtual bool findStaticMethod(const HostMethod& method) = 0;
    // Call a static method without arguments; a method the host lacks gives the empty text, 0 or nothing.
    virtual std::string callStringMethod(const HostMethod& method) = 0;
    virtual int callIntMethod(const HostMethod& method) = 0;
    virtual void callVoidMethod(const HostMethod& method) = 0;
};
