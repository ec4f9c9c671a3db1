// Stand-in of android.content.Context: the members the host's classes use, with the real signatures.
package android.content;

import android.content.pm.PackageManager;

public abstract class Context {
    public static final String CONNECTIVITY_SERVICE = "connectivity";

    public Context getApplicationContext() {
        return this;
    }

    public Object getSystemService(String name) {
        throw new RuntimeException("Stub!");
    }

    public String getPackageName() {
        throw new RuntimeException("Stub!");
    }

    public PackageManager getPackageManager() {
        throw new RuntimeException("Stub!");
    }

    public void startActivity(Intent intent) {
        throw new RuntimeException("Stub!");
    }
}
