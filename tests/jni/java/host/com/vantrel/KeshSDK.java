package com.vantrel;

import android.app.Activity;

/** Stand-in of the host's SDK class: records every call the game makes. */
public class KeshSDK {
    /** The game's answer entry: the rewarded video was watched. */
    public static native void videoOK();

    public static boolean hasVideo(String placement) {
        StandIn.call("hasVideo", placement);
        return StandIn.videoReady;
    }

    public static void play_Video(String placement) {
        StandIn.call("play_Video", placement);
    }

    public static void BuyCoins(int number) {
        StandIn.call("BuyCoins", number);
    }

    public static void SetAdjustEvent(String token) {
        StandIn.call("SetAdjustEvent", token);
    }

    public static void Set_RankValue(int value, int kind) {
        StandIn.call("Set_RankValue", value, kind);
    }

    public static void SetUmengWin(int level, int result) {
        StandIn.call("SetUmengWin", level, result);
    }

    public static void SetLevel(int cleared) {
        StandIn.call("SetLevel", cleared);
    }

    public static void RunGameStart(int level) {
        StandIn.call("RunGameStart", level);
    }

    public static void on_Rank() {
        StandIn.call("on_Rank");
    }

    public static void on_Rate() {
        StandIn.call("on_Rate");
    }

    public static void onSendMail() {
        StandIn.call("onSendMail");
    }

    public static void on_Exit() {
        StandIn.call("on_Exit");
        if (StandIn.exitOnExit) System.exit(0);
    }

    public static Activity GetActivity() {
        StandIn.call("GetActivity");
        return StandIn.activity();
    }

    /** The host reports a watched video, from the calling thread or from one of its own. */
    public static void answerVideo(boolean ownThread) throws InterruptedException {
        StandIn.answer(ownThread, KeshSDK::videoOK);
    }
}
