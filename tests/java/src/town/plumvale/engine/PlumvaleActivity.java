package town.plumvale.engine;

import plumvale.test.HostLog;

/** The engine's activity: full-screen ads and opening links. */
public class PlumvaleActivity {
    public static void showInterstitialAd() {
        HostLog.record("showInterstitialAd", null);
    }

    public static void openURL(String url) {
        HostLog.record("openURL", url);
    }
}
