package com.vantrel;

import java.io.File;
import java.lang.ref.WeakReference;
import java.net.URL;
import java.net.URLClassLoader;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/**
 * The state of the stand-in host app: every call it got, with its arguments in
 * order, and how it answers. The JVM test reads and sets it through JNI.
 */
public final class StandIn {
    private StandIn() {}

    /** Whether hasVideo answers yes. */
    public static boolean videoReady = true;
    /** What GetPackageName answers. */
    public static String packageName = "com.vantrel.standin";
    /** What GetActivity answers: "main" (a KeshMainActivity), "plain" (another activity) or "none". */
    public static String activityKind = "main";
    /** Whether on_Exit leaves the process, as a host that calls System.exit(0) does. */
    public static boolean exitOnExit = false;

    private static final List<String> calls = new ArrayList<>();
    private static final Set<String> throwing = new HashSet<>();
    private static final List<WeakReference<Object>> tracked = new ArrayList<>();
    private static boolean recording = true;
    private static boolean tracking = false;
    private static String lastText = "";

    /** Loads the game's library from this class's loader, as the host app does. */
    public static void load(String path) {
        System.load(path);
    }

    /** Records a call; throws if the test asked this method to. */
    static void call(String method, Object... args) {
        StringBuilder line = new StringBuilder(method).append('(');
        for (int i = 0; i < args.length; ++i) {
            Object arg = args[i];
            if (i > 0) line.append(',');
            if (arg instanceof String) {
                line.append('"').append((String) arg).append('"');
                lastText = new String((String) arg);  // a copy: the game's own string must stay collectable
                track(arg);
            } else {
                line.append(arg);
            }
        }
        line.append(')');
        if (recording) calls.add(line.toString());
        if (throwing.contains(method)) {
            RuntimeException failure = new RuntimeException(method + " fails on purpose");
            track(failure);
            throw failure;
        }
    }

    /** Every call since the last clear, one a line. */
    public static String calls() {
        return String.join("\n", calls);
    }

    public static void clear() {
        calls.clear();
        throwing.clear();
        tracked.clear();
        videoReady = true;
        packageName = "com.vantrel.standin";
        activityKind = "main";
        exitOnExit = false;
        recording = true;
        tracking = false;
    }

    /** The next calls of method throw, until clear(). */
    public static void throwFrom(String method) {
        throwing.add(method);
    }

    public static void setRecording(boolean on) {
        recording = on;
    }

    /** Keeps weak references to every string the game hands over and every object handed back. */
    public static void setTracking(boolean on) {
        tracking = on;
    }

    static <T> T track(T object) {
        if (tracking && object != null) tracked.add(new WeakReference<>(object));
        return object;
    }

    /** Tracked objects still alive after a full collection: a leaked JNI local reference keeps one alive. */
    public static int liveTracked() {
        for (int i = 0; i < 3; ++i) System.gc();
        int live = 0;
        for (WeakReference<Object> ref : tracked)
            if (ref.get() != null) ++live;
        return live;
    }

    public static int trackedCount() {
        return tracked.size();
    }

    /** The last text argument, as the host got it. */
    public static String lastText() {
        return lastText;
    }

    /** The code points of the last text argument in hex, so the test sees what Java saw. */
    public static String lastTextCodePoints() {
        StringBuilder out = new StringBuilder();
        lastText.codePoints().forEach(cp -> out.append(out.length() > 0 ? " " : "").append(Integer.toHexString(cp)));
        return out.toString();
    }

    static android.app.Activity activity() {
        switch (activityKind) {
            case "main": return track(new KeshMainActivity());
            case "plain": return track(new android.app.Activity());
            default: return null;
        }
    }

    static String packageNameAnswer() {
        return track(new String(packageName));
    }

    /** Runs an answer on the calling thread, or on a thread of its own and waits for it. */
    static void answer(boolean ownThread, Runnable answer) throws InterruptedException {
        if (!ownThread) {
            answer.run();
            return;
        }
        Thread thread = new Thread(answer, "host answer");
        thread.start();
        thread.join();
    }

    /** A class loader that sees only the classes in dir (and Java's own). */
    public static ClassLoader loaderFor(String dir) throws Exception {
        return new URLClassLoader(new URL[] {new File(dir).toURI().toURL()}, ClassLoader.getPlatformClassLoader());
    }

    /** The names of the live threads, one a line. */
    public static String threadNames() {
        StringBuilder out = new StringBuilder();
        for (Thread t : Thread.getAllStackTraces().keySet()) out.append(t.getName()).append('\n');
        return out.toString();
    }
}
