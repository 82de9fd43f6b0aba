package com.vantrel;

import android.app.Activity;

/** Stand-in of the host's main activity: the package name and two of the game's answer entries. */
public class KeshMainActivity extends Activity {
    /** The purchase or host action number succeeded. */
    public native void BuyCoinSuccessd(int number);

    /** The player signed in to the leaderboard. */
    public native void MySignInSuccessd();

    public String GetPackageName() {
        StandIn.call("GetPackageName");
        return StandIn.packageNameAnswer();
    }

    /** The host reports a purchase, from the calling thread or from one of its own. */
    public static void answerPurchase(int number, boolean ownThread) throws InterruptedException {
        KeshMainActivity activity = new KeshMainActivity();
        StandIn.answer(ownThread, () -> activity.BuyCoinSuccessd(number));
    }

    public static void answerSignIn(boolean ownThread) throws InterruptedException {
        KeshMainActivity activity = new KeshMainActivity();
        StandIn.answer(ownThread, activity::MySignInSuccessd);
    }
}
