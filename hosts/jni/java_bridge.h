#pragma once
// The host bridge of the Android library: each call becomes a real JNI call of a static Java
// method. It may be called from any thread; a thread that the JVM does not know is attached
// for the call and detached when it ends. A class or method that cannot be found, or a Java
// exception, is cleared and the call skipped; every local reference it makes is deleted.

#include "platform/host/bridge.h"

#include <jni.h>

namespace pv::jni {

class JavaBridge final : public host::Bridge {
public:
    /// `loaderHint` is a class of the host's own (any local or global reference, or null):
    /// its class loader finds the host's classes from threads the JVM started without one.
    JavaBridge(JavaVM* vm, JNIEnv* env, jclass loaderHint);
    ~JavaBridge() override;
    JavaBridge(const JavaBridge&) = delete;
    JavaBridge& operator=(const JavaBridge&) = delete;

    void callStatic(const host::JavaCall& call) override;

private:
    jclass findClass(JNIEnv* env, const std::string& path) const;

    JavaVM* vm_;
    jobject classLoader_ = nullptr; // global reference, or null
    jmethodID loadClass_ = nullptr;
};

/// The JNI environment of this thread, attaching it if the JVM does not know it yet (it is
/// then detached when the thread ends). Null when the JVM refuses.
JNIEnv* environment(JavaVM* vm);

/// True, with the exception logged and cleared, if one is pending.
bool clearException(JNIEnv* env, const char* what);

} // namespace pv::jni
