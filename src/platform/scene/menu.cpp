/*
 * Keeps up to three pictures per item and shows one according to its state. The director finds an
 * item through the menu, marks it selected while the finger is over it, and activates it on
 * release.
 */
#include "platform/scene/menu.h"

#include "platform/scene/layer.h"

namespace pv {

MenuItem::MenuItem(const std::string& normal, const std::string& selected, const std::string& disabled,
                   MenuCallback callback)
    : callback_(std::move(callback)) {
    setAnchor(0.5f, 0.5f);
    normal_ = Sprite::create(normal);
    selected_pic_ = Sprite::create(selected.empty() ? normal : selected);
    if (!disabled.empty()) disabled_ = Sprite::create(disabled);
}

// The sprites are added here rather than in the constructor, since only now does a Ref own the
// item.
bool MenuItem::init() {
    for (auto* s : {normal_.get(), selected_pic_.get(), disabled_.get()}) {
        if (!s) continue;
        s->setAnchor(0, 0);
        add(s->shared_from_this());
    }
    refresh();
    return true;
}

void MenuItem::refresh() {
    Sprite* shown = normal_.get();
    if (!enabled_ && disabled_)
        shown = disabled_.get();
    else if (selected_ && selected_pic_)
        shown = selected_pic_.get();
    for (auto* s : {normal_.get(), selected_pic_.get(), disabled_.get()})
        if (s) s->setVisible(s == shown);
    // The size follows the shown picture, so the area that hits() tests can change with the state.
    setContentSize(shown ? shown->contentSize() : Size());
}

void MenuItem::setEnabled(bool on) {
    enabled_ = on;
    // Dropped so that an item enabled again does not come back selected.
    if (!on) selected_ = false;
    refresh();
}

void MenuItem::setSelected(bool on) {
    selected_ = on;
    refresh();
}

void MenuItem::setNormalPicture(const std::string& file) {
    normal_->setPicture(file);
    refresh();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    Ref<Node> keep = shared_from_this(); // the callback may remove the item
    // Called through a copy, which stays whole even if callback_ changes during the call.
    auto cb = callback_;
    cb(*this);
}

bool MenuItem::hits(Vec2 pointInParent) const { return boundingBox().contains(pointInParent); }

Menu::Menu() {
    setContentSize(kDesignSize);
    setAnchor(0.5f, 0.5f);
    setAnchorMovesNode(false);
}

MenuItem* Menu::itemAt(Vec2 worldPoint) const {
    // The menu's space is the parent space that hits() expects, which holds for direct children
    // only.
    Vec2 local = toLocal(worldPoint);
    auto& items = children();
    // Backwards, so that of two overlapping items the one later in the child list wins.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->enabled() && item->visible() && item->hits(local)) return item;
    }
    return nullptr;
}

} // namespace pv
