// The Android library's HTTP backend: each GET of the engine's HTTP client is performed by the host's
// com.korvane.tessarind.HttpBackend (HttpURLConnection) on the client's worker thread, which is attached to
// the Java VM for it. Loading the library makes it the backend of every HTTP client, since a phone has no
// libcurl; without the Java VM or the class every request fails.
#pragma once

#include <jni.h>

#include "engine/services/http_backend.h"

class JavaHttpBackend : public engine::HttpBackend {
  public:
    // Makes the Java backend through the application's class loader.
    JavaHttpBackend();
    ~JavaHttpBackend() override;
    JavaHttpBackend(const JavaHttpBackend&) = delete;
    JavaHttpBackend& operator=(const JavaHttpBackend&) = delete;

    engine::HttpResponse perform(const engine::HttpRequest& request) override;
    void cancel() override;

  private:
    jobject backend_ = nullptr;  // global reference to the Java HttpBackend
    jclass responseClass_ =
        nullptr;  // global reference to HttpBackend.Response, which keeps its field ids valid
    jmethodID get_ = nullptr;
    jmethodID cancel_ = nullptr;
    jfieldID status_ = nullptr;
    jfieldID body_ = nullptr;
    jfieldID error_ = nullptr;
};
