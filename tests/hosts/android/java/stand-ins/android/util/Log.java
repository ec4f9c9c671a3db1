// Stand-in of android.util.Log: the warning form the host's classes use.
package android.util;

public final class Log {
    public static int w(String tag, String msg, Throwable tr) {
        throw new RuntimeException("Stub!");
    }
}
