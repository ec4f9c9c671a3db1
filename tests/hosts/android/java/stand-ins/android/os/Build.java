// Stand-in of android.os.Build: the running API level and the level names the host's classes compare with.
package android.os;

public class Build {
    public static class VERSION {
        public static final int SDK_INT = 21;
    }

    public static class VERSION_CODES {
        public static final int M = 23;
    }
}
