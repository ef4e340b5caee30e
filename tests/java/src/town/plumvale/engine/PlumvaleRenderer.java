package town.plumvale.engine;

/** The library's entries, called on the GL thread with the context current. */
public class PlumvaleRenderer {
    public static native void nativeConfigure(String assetFolder, String dataFolder, String languageTag);

    public static native void nativeInit(int width, int height);

    public static native void nativeResize(int width, int height);

    public static native void nativeRender();

    public static native void nativeTouchesBegin(int finger, float x, float y);

    public static native void nativeTouchesMove(int finger, float x, float y);

    public static native void nativeTouchesEnd(int finger, float x, float y);

    public static native void nativeTouchesCancel(int finger, float x, float y);

    public static native boolean nativeKeyDown(int keyCode);

    public static native void nativeOnPause();

    public static native void nativeOnResume();
}
