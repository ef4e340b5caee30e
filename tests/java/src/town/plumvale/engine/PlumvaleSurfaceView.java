package town.plumvale.engine;

import plumvale.test.HostLog;

/** The engine's GL view. It lacks "multitouchoff" on purpose: the game must skip a missing method. */
public class PlumvaleSurfaceView {
    public static void multitouchon() {
        HostLog.record("multitouchon", null);
    }
}
