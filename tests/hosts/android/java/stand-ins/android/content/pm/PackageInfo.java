// Stand-in of android.content.pm.PackageInfo: the version name the host's classes read.
package android.content.pm;

public class PackageInfo {
    public String versionName;
}
