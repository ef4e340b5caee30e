#pragma once
// Strings across JNI. Java strings are UTF-16; the JNI's own "UTF" functions speak a modified
// UTF-8 that differs from ours for characters outside the Basic Multilingual Plane and for NUL,
// so every string crosses as UTF-16 and is converted here.

#include <jni.h>

#include <string>
#include <string_view>

namespace pv::jni {

/// A new local Java string, or null (with the pending exception cleared) when the JVM is out
/// of memory. Bytes that are not UTF-8 become U+FFFD.
jstring newString(JNIEnv* env, std::string_view utf8);

/// The text of a Java string as UTF-8; empty for null. Unpaired surrogates become U+FFFD.
std::string toUtf8(JNIEnv* env, jstring text);

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

} // namespace pv::jni
