// The host bridge of the Android library: static Java methods of the host application called over JNI.
#pragma once

#include <jni.h>

#include "game/platform/host_bridge.h"

class JniHostBridge : public HostBridge {
  public:
    bool findStaticMethod(const HostMethod& method) override;
    std::string callStringMethod(const HostMethod& method) override;
    int callIntMethod(const HostMethod& method) override;
    void callVoidMethod(const HostMethod& method) override;

  private:
    struct Found {
        jclass cls = nullptr;
        jmethodID id = nullptr;
    };
    // Looks the method up inside the current local frame; cls is null when the class or method is missing.
    static Found lookup(JNIEnv* env, const HostMethod& method);
};
