#pragma once
// Pictures on screen: a sprite shows one texture (or a rectangle of it) anchored at its
// centre; a nine-slice sprite stretches a picture by its middle, keeping its corners.

#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/node.h"

#include <functional>
#include <string>

namespace pv {

/// Where sprites get their textures by file name. A missing picture gives null, reported
/// once by name by whoever loads it.
using TextureLoader = std::function<render::TextureRef(const std::string& name)>;
void setTextureLoader(TextureLoader loader);
bool hasTextureLoader();
render::TextureRef loadTexture(const std::string& name);

/// One picture. Its content size is the picture's own size in pixels (one pixel is one design
/// unit), and a new picture brings its own size. Only the texture's non-transparent content
/// is drawn; a fully opaque picture at full opacity is drawn without blending.
class Sprite : public Node {
public:
    Sprite();
    /// A sprite of the named picture; a missing picture gives an empty sprite that draws nothing.
    static Ref<Sprite> create(const std::string& file);
    /// A rectangle of the picture, in pixels from its bottom-left corner.
    static Ref<Sprite> create(const std::string& file, const Rect& rect);
    static Ref<Sprite> create(render::TextureRef texture);
    static Ref<Sprite> create() { return pv::create<Sprite>(); }

    /// Changes the picture; the sprite takes the new picture's size.
    void setPicture(const std::string& file);
    void setTexture(render::TextureRef texture);
    void setTexture(render::TextureRef texture, const Rect& rect);
    const render::TextureRef& texture() const { return texture_; }
    const std::string& pictureName() const { return picture_; }
    /// The part of the texture shown, in pixels from its bottom-left corner.
    Rect textureRect() const { return rect_; }

    bool flippedX() const { return flipX_; }
    bool flippedY() const { return flipY_; }
    void setFlipX(bool f) { flipX_ = f; }
    void setFlipY(bool f) { flipY_ = f; }

    NodeKind kind() const override { return NodeKind::Picture; }
    Rect worldBox() const override;
    void draw(DrawContext& ctx, const Affine& toWorld) override;

    /// Draws a piece of the texture (pixel rectangle) over a local rectangle, in this
    /// sprite's colour and opacity.
    void drawPiece(DrawContext& ctx, const Affine& toWorld, const Rect& texturePixels, const Rect& local) const;

protected:
    /// The premultiplied vertex colour of this node.
    Color4B vertexColor() const;

private:
    render::TextureRef texture_;
    std::string picture_;
    Rect rect_;
    bool flipX_ = false;
    bool flipY_ = false;
};

/// A picture cut in nine by an inner rectangle: the corners keep their size, the edges stretch
/// one way and the middle both, to fill whatever content size the node is given.
class NineSliceSprite : public Sprite {
public:
    /// `insets` is the middle rectangle, in pixels from the picture's bottom-left corner.
    static Ref<NineSliceSprite> create(const std::string& file, const Rect& insets);
    void draw(DrawContext& ctx, const Affine& toWorld) override;
    Rect worldBox() const override;

private:
    Rect insets_;
};

} // namespace pv
