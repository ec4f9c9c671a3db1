// Stand-in of android.app.Activity for compiling the host's classes off Android (the real one reaches Context
// through ContextWrapper).
package android.app;

import android.content.Context;
import android.os.Bundle;

public class Activity extends Context {
    protected void onCreate(Bundle savedInstanceState) {}
}
