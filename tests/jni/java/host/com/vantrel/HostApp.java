package com.vantrel;

import com.vantrel.pf.GameLib;

/**
 * The stand-in host app as a process of its own, for what only a whole process
 * shows: how it ends and what it prints. It loads the library, starts the game
 * on a render thread of its own and plays one scenario:
 *
 * <pre>
 * HostApp LIBRARY SAVE_DIR WIDTH HEIGHT SCENARIO [X Y] -- ASSET_ROOT...
 *   exit-in-host   Back on the home screen; the host's on_Exit calls System.exit(0)
 *   exit-from-ui   the UI thread calls System.exit(0) while the render thread steps frames
 *   play           taps the frame pixel (X, Y), plays two seconds, draws, stops, prints the host
 *                  calls on standard error: exit 0
 * </pre>
 *
 * Exit codes: 0 the scenario ended as the host wanted; 2 bad arguments; 3 the game did not start;
 * 4 the scenario ran past its end; 5 a frame could not be drawn.
 */
public final class HostApp {
    private HostApp() {}

    private static volatile boolean started;

    public static void main(String[] args) throws Exception {
        int split = java.util.Arrays.asList(args).indexOf("--");
        if (args.length < 6 || split < 5) {
            System.err.println("usage: HostApp LIBRARY SAVE_DIR WIDTH HEIGHT SCENARIO [X Y] -- ASSET_ROOT...");
            System.exit(2);
        }
        StandIn.load(args[0]);
        String saveDir = args[1];
        int width = Integer.parseInt(args[2]);
        int height = Integer.parseInt(args[3]);
        String scenario = args[4];
        if (!java.util.Arrays.asList("exit-in-host", "exit-from-ui", "play").contains(scenario)) {
            System.err.println("HostApp: no scenario " + scenario);
            System.exit(2);
        }
        String[] roots = java.util.Arrays.copyOfRange(args, split + 1, args.length);
        float tapX = split >= 7 ? Float.parseFloat(args[5]) : 0;
        float tapY = split >= 7 ? Float.parseFloat(args[6]) : 0;

        Thread render = new Thread(() -> {
            if (!GameLib.nativeStart(roots, saveDir, width, height, "en")) {
                System.err.println("HostApp: the game did not start");
                System.exit(3);
            }
            started = true;
            if (scenario.equals("exit-in-host")) {
                StandIn.exitOnExit = true;
                frames(60);
                GameLib.nativeBack();
                frames(2);
                System.err.println("HostApp: Back on the home screen did not leave the app");
                System.exit(4);
            } else if (scenario.equals("play")) {
                frames(60);
                GameLib.nativeTouch(GameLib.TOUCH_DOWN, 0, tapX, tapY);
                frames(1);
                GameLib.nativeTouch(GameLib.TOUCH_UP, 0, tapX, tapY);
                frames(120);
                java.nio.ByteBuffer pixels = java.nio.ByteBuffer.allocateDirect(width * height * 4);
                if (!GameLib.nativeDrawPixels(pixels, width * 4)) System.exit(5);
                GameLib.nativeStop();
                System.err.println(StandIn.calls());
                System.exit(0);
            } else {
                // A game that runs until the process ends.
                while (true) frames(1);
            }
        }, "render");
        render.start();
        if (scenario.equals("exit-from-ui")) {
            while (!started) Thread.sleep(10);
            Thread.sleep(500);
            System.exit(0);
        }
        render.join();
    }

    private static void frames(int n) {
        for (int i = 0; i < n; ++i) GameLib.nativeFrame(1.0f / 60.0f);
    }
}
