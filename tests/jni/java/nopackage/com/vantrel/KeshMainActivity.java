package com.vantrel;

import android.app.Activity;

/** A main activity without GetPackageName. */
public class KeshMainActivity extends Activity {}
