package plumvale.launch;

import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Path;
import java.util.Arrays;

/**
 * Starts the Java host test from a class loader of its own, as an Android app's classes are
 * loaded: a thread that the library attaches by itself then cannot find the host's classes by
 * name, and the library must ask the class loader it kept.
 *
 * Arguments: the host's jar, then the test's own arguments.
 */
public final class Launcher {
    private Launcher() {}

    public static void main(String[] args) throws Exception {
        URL jar = Path.of(args[0]).toUri().toURL();
        try (URLClassLoader loader = new URLClassLoader(new URL[] {jar}, ClassLoader.getPlatformClassLoader())) {
            Class<?> test = Class.forName("plumvale.test.JavaHostTest", true, loader);
            test.getMethod("main", String[].class).invoke(null, (Object) Arrays.copyOfRange(args, 1, args.length));
        }
    }
}
