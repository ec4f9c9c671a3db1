// The host side of the native library: loads libtessarind.so and declares its native entry point. Messages
// must reach the library on the engine's rendering thread, so askExitGame queues the call on the game view.
package com.korvane.tessarind;

import android.opengl.GLSurfaceView;

public final class JniManager {
    static {
        System.loadLibrary("tessarind");
    }

    private JniManager() {}

    /** Hands a message to the game; "noticeExitGame" shows the exit confirmation. Rendering thread only. */
    public static native void JniCallC(String message);

    /** Asks the game to show its exit confirmation (for the back key). */
    public static void askExitGame(GLSurfaceView gameView) {
        gameView.queueEvent(() -> JniCallC("noticeExitGame"));
    }
}
