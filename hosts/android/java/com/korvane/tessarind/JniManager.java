// The host side of the native library's entry point. TessarindActivity loads libtessarind.so; the game's own
// loop turns the back key into the exit question, so the host itself sends nothing today. Messages must reach
// the library on the game's thread (SDL's, where SDL_main runs), never the UI thread.
package com.korvane.tessarind;

public final class JniManager {
    private JniManager() {}

    /** Hands a message to the game; "noticeExitGame" shows the exit confirmation. Game thread only. */
    public static native void JniCallC(String message);
}
