/*
 * Finds textures through one shared loader, keeps the part of the texture to show, and draws it as
 * quads. Setting a texture also sets the content size. Drawing goes through drawPiece, once for a
 * plain sprite and once for each of the nine cells of a nine-slice, so tint, flipping and the
 * choice of blending are settled in one place.
 */
#include "platform/scene/sprite.h"

#include "platform/base/events.h"

#include <algorithm>

namespace pv {
namespace {
TextureLoader& loaderSlot() {
    // Made on first use, so a loader may be set even while other static objects are being
    // initialised.
    static TextureLoader loader;
    return loader;
}

} // namespace

void setTextureLoader(TextureLoader loader) { loaderSlot() = std::move(loader); }
bool hasTextureLoader() { return static_cast<bool>(loaderSlot()); }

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
    // The name is stored directly, because setPicture would show the whole picture instead of the
    // rectangle.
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
    // The size is read before the move, which leaves the parameter null.
    Rect whole = texture ? Rect(0, 0, texture->size().width, texture->size().height) : Rect();
    setTexture(std::move(texture), whole);
}

void Sprite::setTexture(render::TextureRef texture, const Rect& rect) {
    texture_ = std::move(texture);
    rect_ = texture_ ? rect : Rect();
    setContentSize(rect_.size);
}

Rect Sprite::worldBox() const { return nodeToWorld().applyRect(Rect(0, 0, contentSize().width, contentSize().height)); }

Color4B Sprite::vertexColor() const {
    // Adding 127 rounds to the nearest value: 200 at alpha 127 gives 25527 / 255 = 100, where
    // plain division would give 99.
    auto mul = [](uint8_t c, uint8_t a) { return static_cast<uint8_t>((c * a + 127) / 255); };
    Color3B c = color();
    uint8_t a = opacity();
    return {mul(c.r, a), mul(c.g, a), mul(c.b, a), a};
}

void Sprite::drawPiece(DrawContext& ctx, const Affine& toWorld, const Rect& tex, const Rect& local) const {
    if (!texture_ || tex.empty() || local.empty()) return;
    // A faded sprite blends everywhere; an opaque middle is worth drawing apart otherwise.
    render::VisiblePieces pieces;
    if (opacity() == 255) {
        pieces = render::visiblePieces(*texture_, tex);
    } else {
        pieces.pieces[0] = render::visibleQuad(*texture_, tex);
        pieces.count = pieces.pieces[0].empty() ? 0 : 1;
    }
    if (pieces.count == 0) return;
    // Piece pixels onto the local rectangle (stretched for nine-slice edges), mirrored within
    // the sprite when it is flipped.
    Affine place{
        local.size.width / tex.size.width, 0, 0, local.size.height / tex.size.height, local.minX(), local.minY()};
    Size size = contentSize();
    // A flip maps x to width - x, so the picture stays within its box. The width is that of the
    // whole node, not of the piece, so the cells of a nine-slice change places as well.
    Affine mirror{flipX_ ? -1.0f : 1.0f,   0, 0, flipY_ ? -1.0f : 1.0f, flipX_ ? size.width : 0,
                  flipY_ ? size.height : 0};
    // Read from right to left: a piece is placed in the node, then mirrored, then taken to the
    // world.
    Affine transform = toWorld * mirror * place;
    Color4B colour = vertexColor();
    bool opaque = texture_->opaque() && opacity() == 255;
    for (int i = 0; i < pieces.count; ++i) {
        render::Vertex v[4];
        render::quadVertices(v, pieces.pieces[i], transform, colour);
        // Only the first piece can be opaque by itself, and firstOpaque says when; the others need
        // blending unless the whole texture is opaque and unfaded.
        bool noBlend = opaque || (i == 0 && pieces.firstOpaque);
        ctx.renderer.drawQuad(texture_.get(), v, noBlend ? render::Blend::Opaque : render::Blend::Premultiplied);
    }
}

void Sprite::draw(DrawContext& ctx, const Affine& toWorld) {
    if (!texture_ || opacity() == 0) return;
    drawPiece(ctx, toWorld, rect_, Rect({}, rect_.size));
}

// Nine-slice ------------------------------------------------------------------------------------

Ref<NineSliceSprite> NineSliceSprite::create(const std::string& file, const Rect& insets) {
    auto s = pv::create<NineSliceSprite>();
    // This also sets the content size to the picture's own, so a stretched size must be set after
    // creation, and again after a change of picture.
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
    // Borders shrink together when the node is narrower than both. With borders of 20 and 20 on a
    // node 30 wide, the scale is 0.75, each border gets 15 and the middle column has no width. The
    // lower limit of 1 avoids dividing by zero when there are no borders.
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
