package com.vantrel.pf;

/**
 * The game's life cycle as the host activity drives it. Load the library once
 * (System.loadLibrary("brickfield")), then call these from the thread that
 * renders (a GLSurfaceView's or a SurfaceView's render thread): that thread is
 * the game's main thread. Touches, Back, pause and resume may come from another
 * thread; they then run at the start of the next frame.
 */
public final class GameLib {
    private GameLib() {}

    // MotionEvent's action numbers, as nativeTouch takes them.
    public static final int TOUCH_DOWN = 0;
    public static final int TOUCH_UP = 1;
    public static final int TOUCH_MOVE = 2;
    public static final int TOUCH_CANCEL = 3;

    /**
     * Starts the game on the calling thread.
     *
     * @param assetRoots folders searched for the game's files, in order
     * @param saveDir    where the save file lives (the app's files folder)
     * @param widthPx    frame width in pixels
     * @param heightPx   frame height in pixels
     * @param language   the device language tag ("en", "zh-Hans", ...)
     * @return whether the game started
     */
    public static native boolean nativeStart(String[] assetRoots, String saveDir, int widthPx, int heightPx,
                                             String language);

    /** Steps one frame of the given length in seconds. */
    public static native void nativeFrame(float seconds);

    /**
     * Draws the frame into a direct buffer of heightPx rows of pitch bytes, 4 bytes a
     * pixel (R, G, B, A), rows from the top.
     */
    public static native boolean nativeDraw(java.nio.ByteBuffer rgba, int pitch);

    /** A finger went down, moved, went up or was cancelled at a pixel of the frame. */
    public static native void nativeTouch(int action, int pointerId, float xPx, float yPx);

    /** The Back key. */
    public static native void nativeBack();

    /** The activity goes to the background (onPause) and comes back (onResume). */
    public static native void nativePause();

    public static native void nativeResume();

    /** The activity is destroyed: the game stops; nativeStart may start it again. */
    public static native void nativeStop();
}
