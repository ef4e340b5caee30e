#include "platform/scene/sprite.h"

#include "platform/base/events.h"

#include <algorithm>

namespace pv {
namespace {
TextureLoader& loaderSlot() {
    static TextureLoader loader;
    return loader;
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}
} // namespace

void setTextureLoader(TextureLoader loader) { loaderSlot() = std::move(loader); }

render::TextureRef loadTexture(const std::string& name) {
    if (name.empty() || !loaderSlot()) return nullptr;
    return loaderSlot()(name);
}

Sprite::Sprite() { setAnchor(0.5f, 0.5f); }

Ref<Sprite> Sprite::create(const std::string& file) {
    auto s = create();
    s->setPicture(file);
    return s;
}

Ref<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
    auto s = create();
    s->picture_ = file;
    s->setTexture(loadTexture(file), rect);
    return s;
}

Ref<Sprite> Sprite::create(render::TextureRef texture) {
    auto s = create();
    s->setTexture(std::move(texture));
    return s;
}

void Sprite::setPicture(const std::string& file) {
    picture_ = file;
    setTexture(loadTexture(file));
}

void Sprite::setTexture(render::TextureRef texture) {
    Rect whole = texture ? Rect(0, 0, texture->size().width, texture->size().height) : Rect();
    setTexture(std::move(texture), whole);
}

void Sprite::setTexture(render::TextureRef texture, const Rect& rect) {
    texture_ = std::move(texture);
    rect_ = texture_ ? rect : Rect();
    setContentSize(rect_.size);
}

Rect Sprite::drawnRect() const {
    if (!texture_) return {};
    Rect piece = intersect(rect_, texture_->contentRect());
    if (piece.empty()) return {};
    Rect local(piece.origin - rect_.origin, piece.size);
    if (flipX_) local.origin.x = rect_.size.width - local.maxX();
    if (flipY_) local.origin.y = rect_.size.height - local.maxY();
    return local;
}

Rect Sprite::worldBox() const { return nodeToWorld().applyRect(Rect(0, 0, contentSize().width, contentSize().height)); }

Color4B Sprite::vertexColor() const {
    auto mul = [](uint8_t c, uint8_t a) { return static_cast<uint8_t>((c * a + 127) / 255); };
    Color3B c = color();
    uint8_t a = opacity();
    return {mul(c.r, a), mul(c.g, a), mul(c.b, a), a};
}

void Sprite::drawPiece(DrawContext& ctx, const Affine& toWorld, const Rect& tex, const Rect& local) const {
    if (!texture_ || tex.empty() || local.empty()) return;
    float tw = texture_->size().width, th = texture_->size().height;
    // Texture coordinates run from the picture's top-left corner, as its rows are stored.
    float u0 = tex.minX() / tw, u1 = tex.maxX() / tw;
    float vBottom = 1 - tex.minY() / th, vTop = 1 - tex.maxY() / th;
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(vBottom, vTop);
    Color4B c = vertexColor();
    Vec2 corners[4] = {toWorld.apply({local.minX(), local.minY()}), toWorld.apply({local.maxX(), local.minY()}),
                       toWorld.apply({local.minX(), local.maxY()}), toWorld.apply({local.maxX(), local.maxY()})};
    float us[4] = {u0, u1, u0, u1}, vs[4] = {vBottom, vBottom, vTop, vTop};
    render::Vertex quad[4];
    for (int i = 0; i < 4; ++i) quad[i] = {corners[i].x, corners[i].y, us[i], vs[i], c.r, c.g, c.b, c.a};
    bool opaque = texture_->opaque() && opacity() == 255;
    ctx.renderer.drawQuad(texture_.get(), quad, opaque ? render::Blend::Opaque : render::Blend::Premultiplied);
}

void Sprite::draw(DrawContext& ctx, const Affine& toWorld) {
    if (!texture_ || opacity() == 0) return;
    Rect local = drawnRect();
    if (local.empty()) return;
    // The texture rectangle that lands on `local` (before mirroring).
    Rect unflipped = local;
    if (flipX_) unflipped.origin.x = rect_.size.width - local.maxX();
    if (flipY_) unflipped.origin.y = rect_.size.height - local.maxY();
    Rect tex(unflipped.origin + rect_.origin, unflipped.size);
    drawPiece(ctx, toWorld, tex, local);
}

// Nine-slice ------------------------------------------------------------------------------------

Ref<NineSliceSprite> NineSliceSprite::create(const std::string& file, const Rect& insets) {
    auto s = pv::create<NineSliceSprite>();
    s->setPicture(file);
    s->insets_ = insets;
    return s;
}

Rect NineSliceSprite::worldBox() const { return Sprite::worldBox(); }

void NineSliceSprite::draw(DrawContext& ctx, const Affine& toWorld) {
    const auto& tex = texture();
    if (!tex || opacity() == 0) return;
    Rect whole = textureRect();
    Size size = contentSize();
    // Column and row edges in the picture and on the node.
    float tx[4] = {whole.minX(), whole.minX() + insets_.minX(), whole.minX() + insets_.maxX(), whole.maxX()};
    float ty[4] = {whole.minY(), whole.minY() + insets_.minY(), whole.minY() + insets_.maxY(), whole.maxY()};
    float left = insets_.minX(), right = whole.size.width - insets_.maxX();
    float bottom = insets_.minY(), top = whole.size.height - insets_.maxY();
    float sx = std::min(1.0f, size.width / std::max(1.0f, left + right));
    float sy = std::min(1.0f, size.height / std::max(1.0f, bottom + top));
    float lx[4] = {0, left * sx, size.width - right * sx, size.width};
    float ly[4] = {0, bottom * sy, size.height - top * sy, size.height};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            Rect t(tx[c], ty[r], tx[c + 1] - tx[c], ty[r + 1] - ty[r]);
            Rect l(lx[c], ly[r], lx[c + 1] - lx[c], ly[r + 1] - ly[r]);
            drawPiece(ctx, toWorld, t, l);
        }
}

} // namespace pv
