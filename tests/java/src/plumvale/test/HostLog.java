package plumvale.test;

import java.util.ArrayList;
import java.util.List;

/** Every host call the game made: method, argument and the thread it came on. */
public final class HostLog {
    public record Call(String method, String argument, String thread) {
        @Override
        public String toString() {
            return method + (argument == null ? "" : "(" + argument + ")") + " on " + thread;
        }
    }

    private static final List<Call> calls = new ArrayList<>();

    private HostLog() {}

    public static synchronized void record(String method, String argument) {
        calls.add(new Call(method, argument, Thread.currentThread().getName()));
    }

    public static synchronized List<Call> calls() {
        return new ArrayList<>(calls);
    }
}
