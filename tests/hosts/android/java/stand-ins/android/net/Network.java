// Stand-in of android.net.Network.
package android.net;

public class Network {}
