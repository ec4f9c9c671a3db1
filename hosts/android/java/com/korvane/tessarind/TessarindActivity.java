// The application's one activity: SDL's activity, which makes the surface, loads the libraries named here in
// order and starts the game's SDL_main (in the last of them, libtessarind.so) on a thread of its own. The
// version and network helpers get the application context before any of that.
package com.korvane.tessarind;

import android.os.Bundle;

import org.libsdl.app.SDLActivity;

public class TessarindActivity extends SDLActivity {
    /** The native libraries, each after those it needs; the game's entry is in the last one. */
    static final String[] LIBRARIES = {"SDL2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "tessarind"};

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        VersionManager.init(this);
        NetStateManager.init(this);
        super.onCreate(savedInstanceState);
    }

    @Override
    protected String[] getLibraries() {
        return LIBRARIES.clone();
    }
}
