package plumvale.engine;

import plumvale.test.HostLog;

/** The engine's GL view. It lacks "multitouchoff" on purpose: the game must skip a missing method. */
public class EngineSurfaceView {
    public static void multitouchon() {
        HostLog.record("multitouchon", null);
    }
}
