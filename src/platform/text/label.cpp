/*
 * Draws labels through the text system in use, or through the game's own when there is none. A
 * label takes a new texture as soon as its text or style changes, and draw() takes another only
 * when the pixel scale has moved. Whether a picture stands in for the text is also read from the
 * sprite's texture differing from the one in rendered_, so that question must be settled before
 * rendered_ is replaced.
 */
#include "platform/text/label.h"

#include "platform/base/log.h"
#include "platform/scene/director.h"

#include <algorithm>
#include <cmath>

namespace pv {

namespace text {
namespace {
TextSystem*& currentSlot() {
    static TextSystem* system = nullptr;
    return system;
}
} // namespace

TextSystem::TextSystem(render::TextureCache& cache) : TextSystem(cache, FontSource::assets()) {}

TextSystem::TextSystem(render::TextureCache& cache, FontSource source)
    : fonts_(std::make_shared<FontRegistry>(std::move(source))), textures_(fonts_, cache), previous_(currentSlot()) {
    currentSlot() = this;
}

TextSystem::~TextSystem() {
    if (currentSlot() == this) currentSlot() = previous_;
}

TextSystem* TextSystem::current() {
    if (TextSystem* system = currentSlot()) return system;
    // The game's own texts: made on first use on the director's texture cache, once it has one.
    if (render::TextureCache* cache = director().textures()) {
        // Its constructor fills the slot, so later calls return it from the first line unless a
        // newer system is in use.
        static TextSystem game(*cache);
        return &game;
    }
    return nullptr;
}

float TextSystem::pixelScale() const {
    if (scale_ > 0) return scale_;
    const Director& d = director();
    // The larger ratio wins: 1366 by 768 gives max(1.33, 1.0), then rounded to 1.25. The floor of
    // 0.25 keeps the result above 0, which labels use for "not rendered".
    const float scale =
        std::max(static_cast<float>(d.surfaceWidth()) / 1024, static_cast<float>(d.surfaceHeight()) / 768);
    // Whole quarters, so that a window being resized does not render every label each frame.
    return std::max(0.25f, std::round(scale * 4) / 4);
}

} // namespace text

Label::Label() = default;

Ref<Label> Label::create(const std::string& text, const std::string& font, float size, Size dimensions,
                         text::HAlign hAlign, text::VAlign vAlign) {
    text::TextStyle style;
    style.font = font;
    style.size = size;
    style.dimensions = dimensions;
    style.hAlign = hAlign;
    style.vAlign = vAlign;
    return create(text, std::move(style));
}

Ref<Label> Label::create(const std::string& text, text::TextStyle style) {
    auto label = create();
    label->text_ = text;
    label->style_ = std::move(style);
    label->render();
    return label;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setStyle(text::TextStyle style) {
    if (style == style_) return;
    style_ = std::move(style);
    render();
}

void Label::setTextColor(Color4B color) {
    text::TextStyle s = style_;
    s.color = color;
    setStyle(std::move(s));
}

bool Label::showsPicture() const {
    // A picture set on the sprite from outside (a frame animation) counts as well.
    return pictureMode_ || texture() != rendered_.texture;
}

void Label::showPicture(const std::string& file) {
    pictureMode_ = true;
    setPicture(file);
}

void Label::showText() {
    pictureMode_ = false;
    // render() kept rendered_ up to date while the picture showed, so no new rendering is needed.
    setTexture(rendered_.texture);
    setContentSize(rendered_.size);
}

NodeKind Label::kind() const { return showsPicture() ? NodeKind::Picture : NodeKind::Text; }

void Label::render() {
    // Asked first: once rendered_ changes, the sprite still holds the old text texture, which
    // would pass for a picture.
    const bool picture = showsPicture();
    text::TextSystem* system = text::TextSystem::current();
    if (!system) {
        static bool told = false;
        if (!told) logf("text: labels stay empty until a text system is made");
        told = true;
        rendered_ = {};
        // No system has scale 0, so the first visible draw with a system renders the text.
        renderedScale_ = 0;
    } else {
        renderedScale_ = system->pixelScale();
        rendered_ = system->textures().get(text_, style_, renderedScale_);
    }
    if (picture) {
        pictureMode_ = true; // the text waits for showText
        return;
    }
    setTexture(rendered_.texture);
    setContentSize(rendered_.size); // design units, whatever the pixel scale
}

void Label::draw(DrawContext& ctx, const Affine& toWorld) {
    if (opacity() == 0) return;
    if (showsPicture()) {
        // Fixes a picture set from outside as the label's choice; only showText() ends it.
        pictureMode_ = true;
        Sprite::draw(ctx, toWorld);
        return;
    }
    text::TextSystem* system = text::TextSystem::current();
    if (system && system->pixelScale() != renderedScale_) render();
    const render::TextureRef& tex = texture();
    if (!tex || renderedScale_ <= 0) return;
    const Rect content = tex->contentRect(); // only the pixels with ink
    if (content.empty()) return;
    // From pixels to design units: at scale 2, ink at (8, 4) sized 60 by 20 is drawn at (4, 2)
    // sized 30 by 10.
    const Rect local(content.origin / renderedScale_, content.size * (1 / renderedScale_));
    drawPiece(ctx, toWorld, content, local);
}

} // namespace pv
