// The application's version and its update, for the native library's version check. The activity calls
// init() with the application context before the library is used.
package com.korvane.tessarind;

import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.content.pm.PackageManager;
import android.net.Uri;
import android.util.Log;

public final class VersionManager {
    private static final String TAG = "VersionManager";
    private static Context context;

    private VersionManager() {}

    public static void init(Context appContext) {
        context = appContext.getApplicationContext();
    }

    /** The installed version name; the empty text when it cannot be read. */
    public static String getVersion() {
        if (context == null) return "";
        try {
            String name = context.getPackageManager().getPackageInfo(context.getPackageName(), 0).versionName;
            return name == null ? "" : name;
        } catch (PackageManager.NameNotFoundException e) {
            Log.w(TAG, "no package info", e);
            return "";
        }
    }

    /** Opens the application's page in the store app, or in the browser when there is no store app. */
    public static void StartUpdateNewVersion() {
        if (context == null) return;
        String id = context.getPackageName();
        try {
            open(Uri.parse("market://details?id=" + id));
        } catch (ActivityNotFoundException e) {
            try {
                open(Uri.parse("https://play.google.com/store/apps/details?id=" + id));
            } catch (ActivityNotFoundException none) {
                Log.w(TAG, "nothing can open the store page", none);
            }
        }
    }

    private static void open(Uri page) {
        Intent intent = new Intent(Intent.ACTION_VIEW, page);
        intent.addFlags(Intent.FLAG_ACTIVITY_NEW_TASK);
        context.startActivity(intent);
    }
}
