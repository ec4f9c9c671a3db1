// A Java VM for the tests that call the host's classes: one per process (a process can start only one), over
// a given class path, with the VM's own signal handling off so the test's stays in charge.
#pragma once

#include <jni.h>

#include <string>

namespace jvm_test {

// Starts the VM on the first call and returns its environment for this thread; nullptr when it cannot start.
inline JNIEnv* startJvm(const std::string& classPath) {
    static JNIEnv* env = nullptr;
    if (env) return env;
    std::string option = "-Djava.class.path=" + classPath;
    JavaVMOption options[] = {{option.data(), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) env = nullptr;
    return env;
}

}  // namespace jvm_test
