package com.vantrel;

import android.app.Activity;

/** A host SDK whose activity lacks GetPackageName. */
public class KeshSDK {
    public static Activity GetActivity() {
        return new KeshMainActivity();
    }
}
