// Test double of the host's NetStateManager: the state is a field the test sets; a negative state throws.
package com.korvane.tessarind;

public class NetStateManager {
    public static int state = 1;

    public static int isOpenNetwork() {
        if (state < 0) throw new IllegalStateException("no connectivity service");
        return state;
    }
}
