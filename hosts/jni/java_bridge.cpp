/*
 * Turns a host::JavaCall, which names a class, a method and up to two strings, into a JNI call of
 * a static Java method. callStatic() checks the signature first, then gets this thread's
 * environment, looks up class and method, converts the arguments and makes the call. Failed
 * lookups and Java exceptions are cleared on the way, because most JNI functions must not be
 * called while an exception is pending. The class loader captured in the constructor is the
 * fallback for class lookups, and a thread-local object undoes any attachment made here.
 */
#include "hosts/jni/java_bridge.h"

#include "hosts/jni/java_string.h"
#include "platform/base/log.h"

#include <algorithm>

namespace pv::jni {
namespace {

// Detaches, at thread exit, a thread that environment() attached.
struct Detacher {
    // Stays null on a thread that was already attached, so the destructor leaves that thread's
    // attachment alone.
    JavaVM* vm = nullptr;
    Detacher() = default;
    Detacher(const Detacher&) = delete;
    Detacher& operator=(const Detacher&) = delete;
    ~Detacher() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Detacher detacher;

// The JDK's header declares the attach out-parameter as void**, Android's as JNIEnv**.
template <typename VM> jint attach(VM* vm, JNIEnv** env) {
    // VM is a template parameter so that the branch not chosen is never instantiated; with a plain
    // JavaVM* both calls would have to compile against the one header in use.
    if constexpr (requires { vm->AttachCurrentThread(env, nullptr); })
        return vm->AttachCurrentThread(env, nullptr);
    else
        return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
}

// The Java type a method signature returns: 'V', 'L' or '[' (an object), or a primitive.
char returnType(const std::string& signature) {
    auto close = signature.find(')');
    // "(Ljava/lang/String;)V" gives 'V'. "()" has nothing after the parenthesis and gives '\0',
    // which callStatic() refuses.
    return close == std::string::npos || close + 1 >= signature.size() ? '\0' : signature[close + 1];
}

// A signature whose arguments match the call: as many strings as it has, at most two.
bool argumentsMatch(const host::JavaCall& call) {
    if (call.stringArguments.size() > 2) return false;
    std::string args = "(";
    for (size_t i = 0; i < call.stringArguments.size(); ++i) args += "Ljava/lang/String;";
    // The closing parenthesis is part of the compared prefix, so a signature with further
    // parameters fails too. Two strings require "(Ljava/lang/String;Ljava/lang/String;)"; the
    // return type is left to returnType().
    args += ")";
    return call.signature.starts_with(args);
}

} // namespace

JNIEnv* environment(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (got == JNI_OK) return env;
    // Only a detached thread is worth attaching; any other GetEnv error, such as an unsupported
    // version, ends in null.
    if (got != JNI_EDETACHED || attach(vm, &env) != JNI_OK) return nullptr;
    detacher.vm = vm;
    return env;
}

bool clearException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    // The throwable must be fetched before ExceptionClear(), which forgets it, and the clearing
    // must come before the calls below that ask for its description.
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "(no description)";
    if (thrown) {
        jclass cls = env->GetObjectClass(thrown);
        jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
        if (toString) {
            auto* description = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            // toString() can itself throw; the placeholder text is then kept.
            if (!env->ExceptionCheck()) text = toUtf8(env, description);
            env->DeleteLocalRef(description);
        }
        // Covers both a failed GetMethodID and a toString() that threw, so the caller gets the
        // environment back with nothing pending.
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        env->DeleteLocalRef(thrown);
    }
    logf("Java exception in %s, skipped: %s", what, text.c_str());
    return true;
}

// Without env or loaderHint, classLoader_ stays null and findClass() relies on FindClass alone.
// Failures in here are cleared and have the same result.
JavaBridge::JavaBridge(JavaVM* vm, JNIEnv* env, jclass loaderHint) : vm_(vm) {
    if (!env || !loaderHint) return;
    jclass classClass = env->FindClass("java/lang/Class");
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    if (env->ExceptionCheck()) env->ExceptionClear();
    if (classClass && loaderClass) {
        jmethodID getLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
        loadClass_ = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        if (!env->ExceptionCheck() && getLoader && loadClass_) {
            jobject loader = env->CallObjectMethod(loaderHint, getLoader);
            // A local reference is valid only in this thread and native call, so a global one is
            // kept for later calls from other threads. getClassLoader() may return null, as it
            // does for classes of the bootstrap loader.
            if (!env->ExceptionCheck() && loader) classLoader_ = env->NewGlobalRef(loader);
            env->DeleteLocalRef(loader);
        }
        env->ExceptionClear();
    }
    env->DeleteLocalRef(loaderClass);
    env->DeleteLocalRef(classClass);
}

JavaBridge::~JavaBridge() {
    if (!classLoader_) return;
    JNIEnv* env = nullptr;
    // GetEnv does not attach, so the reference is deleted only if the destroying thread is already
    // known to the JVM.
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) env->DeleteGlobalRef(classLoader_);
}

// Returns a local reference that the caller must delete, or null with no exception left pending.
jclass JavaBridge::findClass(JNIEnv* env, const std::string& path) const {
    jclass cls = env->FindClass(path.c_str());
    if (!env->ExceptionCheck() && cls) return cls;
    env->ExceptionClear();
    if (!classLoader_) return nullptr;
    // A thread that the JVM started without the host's class loader: ask that loader.
    std::string binaryName = path;
    // FindClass takes slashes, but ClassLoader.loadClass takes dots: "java/lang/String" becomes
    // "java.lang.String".
    std::replace(binaryName.begin(), binaryName.end(), '/', '.');
    jstring name = newString(env, binaryName);
    if (!name) return nullptr;
    auto* found = static_cast<jclass>(env->CallObjectMethod(classLoader_, loadClass_, name));
    env->DeleteLocalRef(name);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        env->DeleteLocalRef(found);
        return nullptr;
    }
    return found;
}

void JavaBridge::callStatic(const host::JavaCall& call) {
    const char type = returnType(call.signature);
    // The JNI call functions below are variadic and do not check their arguments, so the signature
    // has to agree with what is passed. Primitive return types are refused because only the void
    // and object variants are used.
    if (!argumentsMatch(call) || (type != 'V' && type != 'L' && type != '[')) {
        logf("host call %s%s is not a call the bridge can make, skipped", call.method.c_str(), call.signature.c_str());
        return;
    }
    JNIEnv* env = environment(vm_);
    if (!env) return;

    // A class or method the host lacks is skipped without a message.
    jclass cls = findClass(env, call.className);
    if (!cls) return;
    jmethodID method = env->GetStaticMethodID(cls, call.method.c_str(), call.signature.c_str());
    // A missing method leaves a NoSuchMethodError pending, which has to be cleared before this
    // thread makes further JNI calls.
    if (env->ExceptionCheck() || !method) {
        env->ExceptionClear();
        env->DeleteLocalRef(cls);
        return;
    }
    // Two slots suffice because argumentsMatch() has refused longer lists. Unused slots stay null,
    // and the cleanup loops run over both.
    jstring arguments[2] = {nullptr, nullptr};
    const size_t count = call.stringArguments.size();
    for (size_t i = 0; i < count; ++i) {
        arguments[i] = newString(env, call.stringArguments[i]);
        if (!arguments[i]) {
            for (jstring made : arguments) env->DeleteLocalRef(made);
            env->DeleteLocalRef(cls);
            return;
        }
    }

    jobject result = nullptr;
    if (type == 'V') {
        if (count == 2)
            env->CallStaticVoidMethod(cls, method, arguments[0], arguments[1]);
        else if (count == 1)
            env->CallStaticVoidMethod(cls, method, arguments[0]);
        else
            env->CallStaticVoidMethod(cls, method);
    } else {
        if (count == 2)
            result = env->CallStaticObjectMethod(cls, method, arguments[0], arguments[1]);
        else if (count == 1)
            result = env->CallStaticObjectMethod(cls, method, arguments[0]);
        else
            result = env->CallStaticObjectMethod(cls, method);
    }
    bool threw = clearException(env, call.method.c_str());

    // thenCall names a method without arguments or result, called on the object just returned. A
    // void call leaves result null and so never gets here.
    if (!threw && result && !call.thenCall.empty()) {
        jclass resultClass = env->GetObjectClass(result);
        jmethodID then = env->GetMethodID(resultClass, call.thenCall.c_str(), "()V");
        if (env->ExceptionCheck() || !then)
            env->ExceptionClear();
        else {
            env->CallVoidMethod(result, then);
            clearException(env, call.thenCall.c_str());
        }
        env->DeleteLocalRef(resultClass);
    }
    // A natively attached thread has no Java caller to return to, so local references not deleted
    // here would pile up until it detaches.
    env->DeleteLocalRef(result);
    for (jstring made : arguments) env->DeleteLocalRef(made);
    env->DeleteLocalRef(cls);
}

} // namespace pv::jni
