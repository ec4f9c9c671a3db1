// The JNI utility of the Android library: keeps the Java VM it was loaded into, gives each thread its JNIEnv
// (attaching a native thread on first use and detaching it when the thread ends), finds the host's classes
// through the application's class loader, and converts Java strings to UTF-8 text.
#pragma once

#include <jni.h>

#include <string>

class JniHelper {
  public:
    static void setJavaVM(JavaVM* vm);
    // The calling thread's environment, or null when there is no VM.
    static JNIEnv* getEnv();
    // Classes are looked up through this loader (kept as a global reference); null goes back to FindClass.
    static void setClassLoader(JNIEnv* env, jobject loader);
    // A local reference to the class with the "/" separated path, or null (any Java exception is cleared).
    static jclass findClass(JNIEnv* env, const std::string& classPath);
    // The string's characters as UTF-8; the empty text for null.
    static std::string toUtf8(JNIEnv* env, jstring text);
    // Clears a pending Java exception; true when there was one.
    static bool clearException(JNIEnv* env);
};
