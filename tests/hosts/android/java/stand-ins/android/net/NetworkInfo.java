// Stand-in of android.net.NetworkInfo (deprecated on later Android, the only form before API 23).
package android.net;

@Deprecated
public class NetworkInfo {
    @Deprecated
    public boolean isConnected() {
        throw new RuntimeException("Stub!");
    }
}
