// Stand-in of android.content.ActivityNotFoundException.
package android.content;

public class ActivityNotFoundException extends RuntimeException {
    public ActivityNotFoundException() {}
}
