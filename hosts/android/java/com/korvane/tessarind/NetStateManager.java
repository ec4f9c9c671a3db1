// The network state for the native library, from the connectivity service (the manifest asks for
// android.permission.ACCESS_NETWORK_STATE). The activity calls init() before the library is used.
package com.korvane.tessarind;

import android.content.Context;
import android.net.ConnectivityManager;
import android.net.Network;
import android.net.NetworkCapabilities;
import android.os.Build;

public final class NetStateManager {
    private static Context context;

    private NetStateManager() {}

    public static void init(Context appContext) {
        context = appContext.getApplicationContext();
    }

    /** 1 when a connection that reaches the internet is available, otherwise 0. */
    public static int isOpenNetwork() {
        if (context == null) return 0;
        ConnectivityManager cm = (ConnectivityManager) context.getSystemService(Context.CONNECTIVITY_SERVICE);
        if (cm == null) return 0;
        if (Build.VERSION.SDK_INT < Build.VERSION_CODES.M) return connectedBeforeM(cm) ? 1 : 0;
        Network network = cm.getActiveNetwork();
        if (network == null) return 0;
        NetworkCapabilities caps = cm.getNetworkCapabilities(network);
        return caps != null && caps.hasCapability(NetworkCapabilities.NET_CAPABILITY_INTERNET) ? 1 : 0;
    }

    // Android 5 has no active Network object yet; its network info says whether a connection is up.
    @SuppressWarnings("deprecation")
    private static boolean connectedBeforeM(ConnectivityManager cm) {
        android.net.NetworkInfo info = cm.getActiveNetworkInfo();
        return info != null && info.isConnected();
    }
}
