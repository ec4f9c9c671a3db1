// Stand-in of android.os.Bundle.
package android.os;

public final class Bundle {}
