// Test double of the host's VersionManager: the version is a field the test sets, updates are counted.
package com.korvane.tessarind;

public class VersionManager {
    public static String version = "1.0.2";
    public static int updates = 0;

    public static String getVersion() {
        return version;
    }

    public static void StartUpdateNewVersion() {
        updates++;
    }
}
