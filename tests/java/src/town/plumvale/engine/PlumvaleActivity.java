package town.plumvale.engine;

import plumvale.test.HostLog;

/** The engine's activity: full-screen ads, opening links and message boxes. */
public class PlumvaleActivity {
    public static void showInterstitialAd() {
        HostLog.record("showInterstitialAd", null);
    }

    public static void openURL(String url) {
        HostLog.record("openURL", url);
    }

    public static void showMessageBox(String title, String text) {
        HostLog.record("showMessageBox", title + ": " + text);
    }
}
