package com.quorvelapps.plumvaleTown;

import plumvale.test.HostLog;

/** Stands in for the host activity: records every call the game makes to it. It lacks "hideMore"
 * on purpose, as this host has no more-apps button to hide: the game must skip a missing method. */
public class plumvaletown {
    private static final plumvaletown instance = new plumvaletown();

    public static plumvaletown showMore() {
        HostLog.record("showMore", null);
        return instance;
    }

    public static plumvaletown mainScreenTrue() {
        HostLog.record("mainScreenTrue", null);
        return instance;
    }

    public static plumvaletown mainScreenFalse() {
        HostLog.record("mainScreenFalse", null);
        return instance;
    }

    public static plumvaletown getInstance() {
        HostLog.record("getInstance", null);
        return instance;
    }

    public static plumvaletown getAd() {
        HostLog.record("getAd", null);
        return instance;
    }

    public static void call_multilang(String languageId) {
        HostLog.record("call_multilang", languageId);
    }

    public void adshow() {
        HostLog.record("adshow", null);
    }

    public void adhide() {
        HostLog.record("adhide", null);
    }
}
