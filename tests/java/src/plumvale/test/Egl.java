package plumvale.test;

/** A GL ES 2 context for the render thread, made by the test's own small native helper. */
public final class Egl {
    private Egl() {}

    /** Makes a context with a surface of that many pixels current on this thread. */
    public static native boolean create(int width, int height);

    public static native void destroy();

    /** The RGBA pixel at (x, y), counted from the bottom left, as 0xRRGGBBAA. */
    public static native int pixel(int x, int y);
}
