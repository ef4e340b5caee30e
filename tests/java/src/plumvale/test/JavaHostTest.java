package plumvale.test;

import com.quorvelapps.plumvaleTown.AndroidJNI;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicLong;
import town.plumvale.engine.PlumvaleRenderer;

/**
 * A small Java host, as an Android host would drive the library: a render thread with a GL
 * context that draws frames and runs the input queued for it, callbacks from another thread,
 * a pause, a lost context. With "full" it checks, against the test application, every call
 * the library makes back; with "smoke" (the real game) only that calls come on the GL thread;
 * with "photo" (the real game) it plays by touch from the title through the map into the
 * uniform shop and shares a photo through the panel, which must reach the host as a PNG file.
 *
 * Arguments: library, EGL helper library, asset folder, data folder, full|smoke|photo.
 */
public final class JavaHostTest {
    static final int WIDTH = 1024;
    static final int HEIGHT = 768;
    static final String RENDER_THREAD = "GLThread";
    static final int BACK = 4;
    static final int VOLUME_UP = 24;

    /** The game's clock moves by the time between frames, but by at most this much a frame. */
    static final long MAX_STEP_NANOS = TimeUnit.MILLISECONDS.toNanos(100);
    /** How long one frame may take on a machine busy with much else before the test gives up. */
    static final long FRAME_PATIENCE_NANOS = TimeUnit.SECONDS.toNanos(60);

    /**
     * The render thread: queued host events, then a frame, again and again. It keeps the game's
     * clock as the frames it draws move it, so that the test waits for game time: on a busy
     * machine frames are slow and the game's clock falls behind the wall clock.
     */
    static final class RenderThread extends Thread {
        private final LinkedBlockingQueue<Runnable> queue = new LinkedBlockingQueue<>();
        private final AtomicInteger frames = new AtomicInteger();
        private final AtomicLong gameNanos = new AtomicLong();
        private final String assets;
        private final String data;
        private volatile boolean running = true;
        volatile Throwable failure;

        RenderThread(String assets, String data) {
            super(RENDER_THREAD);
            this.assets = assets;
            this.data = data;
        }

        @Override
        public void run() {
            try {
                if (!Egl.create(WIDTH, HEIGHT)) throw new IllegalStateException("no EGL context");
                PlumvaleRenderer.nativeConfigure(assets, data, "fr-FR");
                PlumvaleRenderer.nativeInit(WIDTH, HEIGHT);
                long last = 0;
                while (running) {
                    Runnable event;
                    while ((event = queue.poll()) != null) event.run();
                    long now = System.nanoTime();
                    PlumvaleRenderer.nativeRender();
                    if (last != 0) gameNanos.addAndGet(Math.min(now - last, MAX_STEP_NANOS));
                    last = now;
                    frames.incrementAndGet();
                    Thread.sleep(1);
                }
                Egl.destroy();
            } catch (Throwable t) {
                failure = t;
            }
        }

        /** Runs the work on this thread before a frame and waits for it. */
        void runOnGl(Runnable work) throws InterruptedException {
            CountDownLatch done = new CountDownLatch(1);
            queue.add(() -> {
                try {
                    work.run();
                } finally {
                    done.countDown();
                }
            });
            awaitLatch(done);
        }

        /** Waits until `count` more frames are drawn. */
        void awaitFrames(int count) throws InterruptedException {
            int target = frames.get() + count;
            int seen = frames.get();
            long deadline = System.nanoTime() + FRAME_PATIENCE_NANOS;
            while (frames.get() < target) {
                if (failure != null || !isAlive()) throw new IllegalStateException("render thread ended", failure);
                if (frames.get() != seen) {
                    seen = frames.get();
                    deadline = System.nanoTime() + FRAME_PATIENCE_NANOS;
                }
                if (System.nanoTime() > deadline) throw new IllegalStateException("frames stopped");
                Thread.sleep(1);
            }
        }

        /** Seconds of game time the frames drawn so far have moved the game's clock. */
        double gameSeconds() {
            return gameNanos.get() / 1e9;
        }

        void finish() throws InterruptedException {
            running = false;
            join(20000);
        }

        private void awaitLatch(CountDownLatch latch) throws InterruptedException {
            while (!latch.await(10, TimeUnit.MILLISECONDS)) {
                if (failure != null || !isAlive()) throw new IllegalStateException("render thread ended", failure);
            }
        }
    }

    private static final List<String> failures = new ArrayList<>();
    private static int checks;

    static void check(boolean ok, String what) {
        ++checks;
        if (!ok) failures.add(what);
    }

    static <T> void checkEqual(T expected, T actual, String what) {
        check(expected.equals(actual), what + ": expected " + expected + ", got " + actual);
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 5) {
            System.err.println("usage: JavaHostTest LIBRARY EGL_HELPER ASSETS DATA full|smoke|photo");
            System.exit(2);
        }
        boolean full = args[4].equals("full");
        boolean photo = args[4].equals("photo");
        Path data = Path.of(args[3]);
        deleteTree(data);
        Files.createDirectories(data);

        System.load(Path.of(args[1]).toAbsolutePath().toString());
        System.load(Path.of(args[0]).toAbsolutePath().toString());

        RenderThread gl = new RenderThread(args[2], data.toString());
        gl.start();
        gl.awaitFrames(5);
        if (photo) {
            playToPhoto(gl, Path.of(args[2]), data);
            gl.finish();
            if (gl.failure != null) throw new IllegalStateException("render thread failed", gl.failure);
            report();
        }
        int[] pixel = new int[1];
        gl.runOnGl(() -> pixel[0] = Egl.pixel(WIDTH / 2, HEIGHT / 2));
        if (full) checkColour(pixel[0], "the card in the middle of the first frames");

        // A drag on the card; three moves within one frame reach the game as one.
        gl.runOnGl(() -> PlumvaleRenderer.nativeTouchesBegin(0, 512, 384));
        gl.awaitFrames(1);
        gl.runOnGl(() -> {
            PlumvaleRenderer.nativeTouchesMove(0, 520, 380);
            PlumvaleRenderer.nativeTouchesMove(0, 530, 370);
            PlumvaleRenderer.nativeTouchesMove(0, 540, 360);
        });
        gl.awaitFrames(1);
        gl.runOnGl(() -> PlumvaleRenderer.nativeTouchesEnd(0, 540, 360));
        gl.awaitFrames(2);

        // A touch cancelled, sent from this thread rather than the GL thread.
        PlumvaleRenderer.nativeTouchesBegin(1, 100, 700);
        PlumvaleRenderer.nativeTouchesCancel(1, 100, 700);
        gl.awaitFrames(2);

        boolean[] keys = new boolean[2];
        gl.runOnGl(() -> {
            keys[0] = PlumvaleRenderer.nativeKeyDown(BACK);
            keys[1] = PlumvaleRenderer.nativeKeyDown(VOLUME_UP);
        });
        check(keys[0], "the back key is taken");
        check(!keys[1], "other keys are left to the host");
        gl.awaitFrames(2);

        // The host's callbacks, from this thread while the GL thread draws.
        AndroidJNI.ScaleMyView("89");
        AndroidJNI.ScaleMyView("-91 \u00e9\ud83d\ude00");
        AndroidJNI.isAdColonyAdAvailable();
        AndroidJNI.AdColonyVideoShown();
        AndroidJNI.saveShareCallback();
        gl.awaitFrames(3);

        // Paused on the GL thread, resumed from this one: the game must still wake.
        gl.runOnGl(PlumvaleRenderer::nativeOnPause);
        gl.awaitFrames(3);
        PlumvaleRenderer.nativeOnResume();
        gl.awaitFrames(3);

        // The GL context is lost and made anew; the game comes back without a second launch.
        gl.runOnGl(() -> {
            Egl.destroy();
            if (!Egl.create(WIDTH, HEIGHT)) throw new IllegalStateException("no second EGL context");
            PlumvaleRenderer.nativeInit(WIDTH, HEIGHT);
        });
        gl.awaitFrames(5);
        gl.runOnGl(() -> pixel[0] = Egl.pixel(WIDTH / 2, HEIGHT / 2));
        if (full) checkColour(pixel[0], "the card after the context was made anew");
        gl.finish();
        if (gl.failure != null) throw new IllegalStateException("render thread failed", gl.failure);

        if (full) {
            checkFull(data);
        } else {
            // The game tells the host the language of this French device at start-up.
            List<HostLog.Call> calls = HostLog.calls();
            check(calls.stream().anyMatch(c -> c.method().equals("call_multilang") && "2".equals(c.argument())),
                    "the game was told the device language: " + calls);
            // Each of the video ad's two answers shows its message box.
            List<String> boxes = calls.stream().filter(c -> c.method().equals("showMessageBox")).map(HostLog.Call::argument).toList();
            checkEqual(List.of("AdColony ad Available: AdColony ad Available", "AdColony Video Compelte: AdColony Video Compelte"),
                    boxes, "message boxes");
            for (HostLog.Call call : calls) checkEqual(RENDER_THREAD, call.thread(), call.method());
        }

        report();
    }

    static void report() {
        for (String f : failures) System.out.println("FAILED: " + f);
        System.out.println((checks - failures.size()) + " passed, " + failures.size() + " failed");
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    /** A tap at a point of the 1024 x 768 design space (origin bottom left), as a finger makes it. */
    static void tap(RenderThread gl, double x, double y) throws InterruptedException {
        float px = (float) (x * WIDTH / 1024), py = (float) (HEIGHT - y * HEIGHT / 768);
        gl.runOnGl(() -> PlumvaleRenderer.nativeTouchesBegin(0, px, py));
        gl.awaitFrames(2);
        gl.runOnGl(() -> PlumvaleRenderer.nativeTouchesEnd(0, px, py));
        gl.awaitFrames(2);
    }

    static long count(String method) {
        return HostLog.calls().stream().filter(c -> c.method().equals(method)).count();
    }

    /**
     * Lets the game run until the host has been called `method` more than `before` times, for at
     * most `seconds` of game time.
     */
    static boolean awaitCall(RenderThread gl, String method, long before, double seconds) throws InterruptedException {
        double end = gl.gameSeconds() + seconds;
        while (gl.gameSeconds() < end) {
            if (count(method) > before) return true;
            gl.awaitFrames(1);
        }
        return count(method) > before;
    }

    /** Lets the game run for `seconds` of its own time. */
    static void pause(RenderThread gl, double seconds) throws InterruptedException {
        double end = gl.gameSeconds() + seconds;
        while (gl.gameSeconds() < end) gl.awaitFrames(1);
    }

    /** Width and height of a PNG file, from its header. */
    static int[] pngSize(Path file) throws Exception {
        byte[] bytes = Files.readAllBytes(file);
        java.nio.ByteBuffer header = java.nio.ByteBuffer.wrap(bytes, 16, 8);
        return new int[] {header.getInt(), header.getInt()};
    }

    /**
     * From the title to a shared photo: play, the uniform shop's tile, the gear and the share
     * button under it. The host learns that a scene has come from the calls it makes: the map
     * asks for a full-screen ad 1.5 s after it opens, and every panel hides the home-screen popup.
     * Every wait is in game time, so a tap taken by a slow game is never repeated onto the map.
     */
    static void playToPhoto(RenderThread gl, Path assets, Path data) throws Exception {
        // The title's buttons answer 4.5 s after it comes; play is tapped until the map opens.
        boolean mapOpened = false;
        for (int i = 0; i < 20 && !mapOpened; ++i) {
            long ads = count("showInterstitialAd");
            tap(gl, 515, 328);
            mapOpened = awaitCall(gl, "showInterstitialAd", ads, 4);
        }
        check(mapOpened, "play opens the map");
        if (!mapOpened) return;

        long panels = count("mainScreenFalse");
        tap(gl, 571, 496); // the uniform shop's tile
        boolean inScene = awaitCall(gl, "mainScreenFalse", panels, 6);
        check(inScene, "the tile opens a scene with a panel");
        if (!inScene) return;
        pause(gl, 1.5); // the fade ends

        // The gear opens the column; its fourth button, share, answers 1 s later.
        double gearX = 55, gearY = 715;
        double h = pngSize(assets.resolve("Setting_share.png"))[1];
        tap(gl, gearX, gearY);
        pause(gl, 1.3);
        long shares = count("SaveImageAndroidJNI");
        tap(gl, gearX, gearY - 4 * (h + 5) - 7);
        boolean shared = awaitCall(gl, "SaveImageAndroidJNI", shares, 5);
        check(shared, "the share button hands a photo to the host");
        if (!shared) return;

        HostLog.Call call = HostLog.calls().stream().filter(c -> c.method().equals("SaveImageAndroidJNI")).findFirst()
                .orElseThrow();
        checkEqual("Image_Save.png", call.argument(), "the file handed to the share sheet");
        checkEqual(RENDER_THREAD, call.thread(), "the thread of the share call");
        Path file = data.resolve(call.argument());
        check(Files.isRegularFile(file), "the photo is in the data folder: " + file);
        if (!Files.isRegularFile(file)) return;
        java.awt.image.BufferedImage image = javax.imageio.ImageIO.read(file.toFile());
        check(image != null, "the photo decodes as a PNG");
        if (image == null) return;
        checkEqual(WIDTH + "x" + HEIGHT, image.getWidth() + "x" + image.getHeight(), "the photo's size");
        java.util.Set<Integer> colours = new java.util.HashSet<>();
        for (int y = 0; y < image.getHeight(); y += 8)
            for (int x = 0; x < image.getWidth(); x += 8) colours.add(image.getRGB(x, y));
        check(colours.size() > 200, "the photo shows a drawn scene: " + colours.size() + " colours");
    }

    /** The test application draws a card of #3FA9F5 in the middle of the screen. */
    static void checkColour(int rgba, String what) {
        int r = rgba >>> 24, g = (rgba >>> 16) & 0xFF, b = (rgba >>> 8) & 0xFF;
        boolean near = Math.abs(r - 0x3F) <= 2 && Math.abs(g - 0xA9) <= 2 && Math.abs(b - 0xF5) <= 2;
        check(near, what + ": got " + Integer.toHexString(rgba));
    }

    static void checkFull(Path data) throws Exception {
        String gallery = data.resolve("Фото \ud83d\ude00.png").toString();
        String store = "market://search?q=pub:QuorvelWorks";
        // Every call the game can make, in the order the test application makes them on a
        // touch of its card, but for those this host lacks: the method "hideMore" and the
        // whole GL view class with "multitouchon" and "multitouchoff". The video ad throws.
        List<String> everyCall = List.of("showMore", "mainScreenTrue", "mainScreenFalse", "showInterstitialAd",
                "call_multilang(13)", "SaveImageAndroidJNI(Image_Save.png)", "SaveImageToGallery(" + gallery + ")",
                "getAd", "adshow", "getAd", "adhide", "showAdColonyVideoAd", "getInstance", "openURL(" + store + ")");
        List<String> expected = new ArrayList<>();
        expected.add("call_multilang(2)"); // launch, on a French device
        for (int i = 0; i < 3; ++i) expected.addAll(everyCall);
        expected.add("openURL(" + store + ")"); // from a thread of the library's own
        expected.add("getInstance"); // the back key

        List<HostLog.Call> calls = HostLog.calls();
        List<String> got = new ArrayList<>();
        for (HostLog.Call call : calls) got.add(call.method() + (call.argument() == null ? "" : "(" + call.argument() + ")"));
        checkEqual(String.join("\n", expected), String.join("\n", got), "host calls");
        for (int i = 0; i < calls.size(); ++i) {
            boolean fromWorker = i == calls.size() - 2;
            HostLog.Call call = calls.get(i);
            check(fromWorker != call.thread().equals(RENDER_THREAD), "thread of " + call);
        }

        List<String> log = Files.readAllLines(data.resolve("test-application.log"), StandardCharsets.UTF_8);
        List<String> expectedLog = List.of("launch", "touch began 512 384", "touch moved 540 408",
                "touch ended 540 408", "touch began 100 68", "touch cancelled 100 68", "back", "banner 89",
                "banner -91 \u00e9\ud83d\ude00", "video ad available", "video ad shown", "share done", "background",
                "foreground");
        List<String> expectedWithThread = new ArrayList<>();
        for (String line : expectedLog) expectedWithThread.add(line + " on the frame thread");
        checkEqual(String.join("\n", expectedWithThread), String.join("\n", log), "what the game received");
    }

    static void deleteTree(Path folder) throws Exception {
        if (!Files.exists(folder)) return;
        try (var paths = Files.walk(folder)) {
            for (Path p : paths.sorted(java.util.Comparator.reverseOrder()).toList()) Files.delete(p);
        }
    }
}
