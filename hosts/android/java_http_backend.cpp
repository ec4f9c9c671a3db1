// JavaHttpBackend: the request's limits are handed to HttpBackend.get as Java ints, its Response is read back
// into an HttpResponse, and a Java exception becomes a failed request. Every local reference is deleted
// before returning: the worker thread and the game's main thread never return to Java, which would free them.
#include "hosts/android/java_http_backend.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "engine/core/log.h"
#include "engine/services/http_client.h"
#include "hosts/android/jni_helper.h"

namespace {

const char* const kBackendClass = "com/korvane/tessarind/HttpBackend";
const char* const kResponseClass = "com/korvane/tessarind/HttpBackend$Response";

// A phone has no libcurl: every HTTP client of this library performs its requests through the host's Java.
[[maybe_unused]] const bool kInstalled = [] {
    engine::HttpClient::setBackendFactory([] { return std::make_unique<JavaHttpBackend>(); });
    return true;
}();

jint toJavaInt(long long value) {
    return static_cast<jint>(std::clamp<long long>(value, 0, INT_MAX));
}

// Java's URL parser takes text, not bytes: an address must be printable ASCII, as addresses are.
bool isPlainAddress(const std::string& url) {
    return std::all_of(url.begin(), url.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

}  // namespace

JavaHttpBackend::JavaHttpBackend() {
    JNIEnv* env = JniHelper::getEnv();
    if (!env) {
        ENGINE_LOG("JavaHttpBackend: no Java VM, HTTP requests will fail");
        return;
    }
    jclass backendClass = JniHelper::findClass(env, kBackendClass);
    jclass responseClass = backendClass ? JniHelper::findClass(env, kResponseClass) : nullptr;
    jobject backend = nullptr;
    if (responseClass) {
        jmethodID init = env->GetMethodID(backendClass, "<init>", "()V");
        get_ = env->GetMethodID(backendClass, "get",
                                "(Ljava/lang/String;IIIII)Lcom/korvane/tessarind/HttpBackend$Response;");
        cancel_ = env->GetMethodID(backendClass, "cancel", "()V");
        status_ = env->GetFieldID(responseClass, "status", "I");
        body_ = env->GetFieldID(responseClass, "body", "[B");
        error_ = env->GetFieldID(responseClass, "error", "Ljava/lang/String;");
        if (init && get_ && cancel_ && status_ && body_ && error_)
            backend = env->NewObject(backendClass, init);
    }
    if (JniHelper::clearException(env) || !backend) {
        ENGINE_LOG("JavaHttpBackend: the host has no usable %s, HTTP requests will fail", kBackendClass);
    } else {
        backend_ = env->NewGlobalRef(backend);
        responseClass_ = static_cast<jclass>(env->NewGlobalRef(responseClass));
    }
    for (jobject ref : {static_cast<jobject>(backendClass), static_cast<jobject>(responseClass), backend}) {
        if (ref) env->DeleteLocalRef(ref);
    }
}

JavaHttpBackend::~JavaHttpBackend() {
    JNIEnv* env = backend_ ? JniHelper::getEnv() : nullptr;
    if (!env) return;
    env->DeleteGlobalRef(backend_);
    env->DeleteGlobalRef(responseClass_);
}

void JavaHttpBackend::cancel() {
    JNIEnv* env = backend_ ? JniHelper::getEnv() : nullptr;
    if (!env) return;
    env->CallVoidMethod(backend_, cancel_);
    if (JniHelper::clearException(env)) ENGINE_LOG("JavaHttpBackend: cancel threw an exception");
}

engine::HttpResponse JavaHttpBackend::perform(const engine::HttpRequest& request) {
    engine::HttpResponse r;
    JNIEnv* env = backend_ ? JniHelper::getEnv() : nullptr;
    if (!env) {
        r.error = "no Java HTTP backend";
        return r;
    }
    if (!isPlainAddress(request.url)) {
        r.error = "not an http or https address";
        return r;
    }
    jstring url = env->NewStringUTF(request.url.c_str());
    jint maxBody = toJavaInt(static_cast<long long>(std::min<size_t>(request.maxBodyBytes, INT_MAX)));
    jobject response =
        url ? env->CallObjectMethod(backend_, get_, url, toJavaInt(request.connectTimeoutMs),
                                    toJavaInt(request.timeoutMs), maxBody, toJavaInt(request.lowSpeedBytes),
                                    toJavaInt(request.lowSpeedSeconds))
            : nullptr;
    if (url) env->DeleteLocalRef(url);
    if (JniHelper::clearException(env) || !response) {
        if (response) env->DeleteLocalRef(response);
        r.error = "the Java HTTP backend threw an exception";
        return r;
    }
    r.status = env->GetIntField(response, status_);
    auto error = static_cast<jstring>(env->GetObjectField(response, error_));
    auto body = static_cast<jbyteArray>(env->GetObjectField(response, body_));
    env->DeleteLocalRef(response);
    if (error) {
        r.error = JniHelper::toUtf8(env, error);
        if (r.error.empty()) r.error = "failed";
    } else {
        jsize n = body ? env->GetArrayLength(body) : 0;
        r.body.resize(static_cast<size_t>(n));
        if (n > 0) env->GetByteArrayRegion(body, 0, n, reinterpret_cast<jbyte*>(r.body.data()));
        r.succeeded = !JniHelper::clearException(env);
        if (!r.succeeded) r.error = "cannot read the Java HTTP backend's answer";
    }
    if (error) env->DeleteLocalRef(error);
    if (body) env->DeleteLocalRef(body);
    return r;
}
