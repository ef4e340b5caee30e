package com.quorvelapps.plumvaleTown;

import plumvale.test.HostLog;

/** The host's bridge class: the game's callbacks, and the share and gallery calls it receives. */
public class AndroidJNI {
    public static native void ScaleMyView(String bannerRoom);

    public static native void isAdColonyAdAvailable();

    public static native void AdColonyVideoShown();

    public static native void saveShareCallback();

    public static void SaveImageAndroidJNI(String fileName) {
        HostLog.record("SaveImageAndroidJNI", fileName);
    }

    public static void SaveImageToGallery(String path) {
        HostLog.record("SaveImageToGallery", path);
    }
}
