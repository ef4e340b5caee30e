package town.plumvale.engine;

import plumvale.test.HostLog;

/** The video-ad activity. It throws on purpose: the game must clear the exception and go on. */
public class ZentrovaActivityWithoutMoreRate {
    public static void showAdColonyVideoAd() {
        HostLog.record("showAdColonyVideoAd", null);
        throw new IllegalStateException("no video ad in this host");
    }
}
