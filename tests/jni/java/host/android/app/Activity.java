package android.app;

/** The smallest stand-in of Android's activity: the type GetActivity returns. */
public class Activity {}
