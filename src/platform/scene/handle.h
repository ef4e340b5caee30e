#pragma once
// Owning and non-owning handles to scene objects. `create` hands out an owning Ref; the scene
// graph and whoever keeps the Ref share the object, and nobody retains or releases by hand.
// A Weak handle is for what points into a scene from outside it (a global, a long-lived
// service): it never owns and never dangles, it just turns empty when the object is gone.

#include <cassert>
#include <memory>
#include <utility>

namespace pv {

template <class T> using Ref = std::shared_ptr<T>;

template <class T> class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    template <class U> Weak(const std::shared_ptr<U>& p) : ptr_(p) {}
    template <class U> Weak(const Weak<U>& o) : ptr_(o.lock()) {}

    /// The object if it still lives, else null.
    Ref<T> lock() const { return ptr_.lock(); }
    /// A plain pointer for a call now; null when the object is gone.
    T* get() const { return ptr_.lock().get(); }
    explicit operator bool() const { return !ptr_.expired(); }
    bool expired() const { return ptr_.expired(); }

    /// Calls through a handle that is known to be alive (checked in debug builds). The object
    /// stays alive for the whole expression.
    Ref<T> operator->() const {
        Ref<T> p = ptr_.lock();
        assert(p && "Weak handle used after its object was released");
        return p;
    }

    void reset() { ptr_.reset(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    std::weak_ptr<T> ptr_;
};

/// Makes an object and runs its build (`init`). A build that fails gives no object.
template <class T, class... Args> Ref<T> create(Args&&... args) {
    auto p = std::make_shared<T>(std::forward<Args>(args)...);
    if (!p->init()) return nullptr;
    return p;
}

} // namespace pv
