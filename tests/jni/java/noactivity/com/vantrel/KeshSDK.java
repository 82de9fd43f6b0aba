package com.vantrel;

/** A host SDK without GetActivity. */
public class KeshSDK {}
