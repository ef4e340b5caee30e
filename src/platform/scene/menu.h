#pragma once
// Buttons. A menu holds items; an enabled, visible item under the finger takes the touch
// before any layer sees it, shows its selected picture while pressed, and calls back when the
// finger is lifted over it.

#include "platform/scene/sprite.h"

#include <functional>

namespace pv {

class MenuItem;
using MenuCallback = std::function<void(MenuItem&)>;

/// A button with a normal, a selected and (optionally) a disabled picture.
class MenuItem : public Node {
public:
    MenuItem(const std::string& normal, const std::string& selected, const std::string& disabled,
             MenuCallback callback);
    static Ref<MenuItem> create(const std::string& normal, const std::string& selected, MenuCallback callback) {
        return pv::create<MenuItem>(normal, selected, std::string(), std::move(callback));
    }
    static Ref<MenuItem> create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                MenuCallback callback) {
        return pv::create<MenuItem>(normal, selected, disabled, std::move(callback));
    }
    /// An item calling a member function of a node (which it does not keep alive).
    template <class T>
    static Ref<MenuItem> create(const std::string& normal, const std::string& selected, T* self,
                                void (T::*fn)(MenuItem*)) {
        Weak<T> weak(std::static_pointer_cast<T>(self->shared_from_this()));
        return create(normal, selected, [weak, fn](MenuItem& item) {
            if (auto p = weak.lock()) (p.get()->*fn)(&item);
        });
    }

    bool init() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool selected() const { return selected_; }
    void setSelected(bool on);
    /// Changes the normal picture (a sound switch showing on or off).
    void setNormalPicture(const std::string& file);
    /// Calls back as a lifted finger does.
    void activate();

    /// Takes a touch at this point in the item's parent's space.
    bool hits(Vec2 pointInParent) const;

private:
    void refresh();
    Ref<Sprite> normal_, selected_pic_, disabled_;
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

/// A plain holder of items, usually at (0, 0) over the whole screen.
class Menu : public Node {
public:
    Menu();
    static Ref<Menu> create() { return pv::create<Menu>(); }
    template <class... Items> static Ref<Menu> create(const Ref<Items>&... items) {
        auto m = create();
        (m->add(items), ...);
        return m;
    }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    /// The topmost enabled, visible item under the point (design space), if any.
    MenuItem* itemAt(Vec2 worldPoint) const;

private:
    bool enabled_ = true;
};

} // namespace pv
