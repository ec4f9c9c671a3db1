// Test double of the host's JniManager: the native method the library implements, and a loader for the
// library by path (the real host loads it by name when the class is first used).
package com.korvane.tessarind;

public class JniManager {
    public static native void JniCallC(String message);

    public static void loadLibrary(String path) {
        System.load(path);
    }
}
