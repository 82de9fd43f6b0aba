#pragma once
// Text between the game (UTF-8) and Java (UTF-16). JNI's own UTF calls use
// Java's modified UTF-8, which writes NUL as two bytes and a character outside
// the BMP (an emoji) as two three-byte halves, so plain UTF-8 would be
// corrupted both ways; these convert through UTF-16 instead.
#include <jni.h>

#include <string>

#include "platform/jni/LocalRef.h"

namespace pf {
namespace jni {

/// UTF-16 of utf8; a byte that starts no valid sequence becomes U+FFFD.
std::u16string utf8ToUtf16(const std::string& utf8);
/// UTF-8 of utf16; a lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(const std::u16string& utf16);

/// A new Java string of utf8 (a local reference, released with the LocalRef);
/// empty when Java could not make it (the exception is cleared and logged).
LocalRef newString(JNIEnv* env, const std::string& utf8);
/// The text of a Java string; empty for null.
std::string toUtf8(JNIEnv* env, jstring text);

}  // namespace jni
}  // namespace pf
