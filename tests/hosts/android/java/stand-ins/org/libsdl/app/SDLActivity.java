// Stand-in of SDL's org.libsdl.app.SDLActivity (fetched with SDL's sources for the real build): the members
// the game's activity overrides, with the real signatures.
package org.libsdl.app;

import android.app.Activity;
import android.os.Bundle;

public class SDLActivity extends Activity {
    @Override
    protected void onCreate(Bundle savedInstanceState) {}

    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }
}
