package com.vantrel.pf;

/**
 * The game's life cycle as the host activity drives it. Load the library once
 * (System.loadLibrary("brickfield")), then call these from the thread that
 * renders (a GLSurfaceView's render thread, with its EGL context current; a
 * SurfaceView's with the pixel fallback): that thread is the game's main
 * thread. Touches, Back, pause and resume may come from another thread; they
 * then run at the start of the next frame.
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
     * Draws the frame with OpenGL ES into the EGL surface current on this thread
     * (GLSurfaceView.Renderer.onDrawFrame), widthPx × heightPx pixels from its
     * bottom-left corner. The game sets up the GL state it needs and puts the
     * host's back; the host swaps.
     *
     * @return whether a frame was drawn (false without a current context)
     */
    public static native boolean nativeDraw();

    /**
     * The fallback for a host without OpenGL ES: the frame drawn on the CPU into a
     * direct buffer of heightPx rows of pitch bytes, 4 bytes a pixel (R, G, B, A), rows
     * from the top, for the host to copy onto its canvas. Several times slower than
     * nativeDraw.
     */
    public static native boolean nativeDrawPixels(java.nio.ByteBuffer rgba, int pitch);

    /**
     * The EGL context is new (GLSurfaceView.Renderer.onSurfaceCreated after the first):
     * what the game had uploaded went with the old one and is made again.
     */
    public static native void nativeSurfaceCreated();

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
