#pragma once
// Text on screen. A label is a sprite whose picture is its rendered text: rendered once when
// the text or the style changes, kept as a texture shared with every label that shows the
// same, and rendered again by the texture cache after a lost GL context. A label can also show
// a picture in place of its text (a title drawn as artwork); it then draws as a sprite does.

#include "platform/scene/sprite.h"
#include "platform/text/rasterise.h"
#include "platform/text/text_textures.h"

#include <string>

namespace pv {

namespace text {

/// What labels draw with: the fonts and the shared text textures, and how many pixels a
/// design unit has on the surface (so text is sharp on large screens). The owner of the GL
/// context makes one next to its texture cache; while it lives, labels use it.
class TextSystem {
public:
    /// Reads fonts from the asset folder.
    explicit TextSystem(render::TextureCache& cache);
    TextSystem(render::TextureCache& cache, FontSource source);
    ~TextSystem();
    TextSystem(const TextSystem&) = delete;
    TextSystem& operator=(const TextSystem&) = delete;

    FontRegistry& fonts() { return *fonts_; }
    TextTextures& textures() { return textures_; }

    /// Pixels per design unit; labels render again at their next draw when it changes. By
    /// default (0) it follows the director's surface, so text is as sharp as the screen.
    void setPixelScale(float scale) { scale_ = scale > 0 ? scale : 0; }
    float pixelScale() const;

    /// The system labels use now, or null.
    static TextSystem* current();

private:
    std::shared_ptr<FontRegistry> fonts_;
    TextTextures textures_;
    float scale_ = 0;
    TextSystem* previous_ = nullptr;
};

} // namespace text

/// A TrueType label. Its content size is the rendered text's (stroke and shadow included),
/// anchored at its centre like every sprite. Setters re-render at once, so sizes and bounding
/// boxes are right straight after them; the font, stroke, shadow, box and fit change through
/// `setStyle`.
class Label : public Sprite {
public:
    Label();
    /// A label of text in a font at a size; `dimensions` as in TextStyle (0: as the text).
    static Ref<Label> create(const std::string& text, const std::string& font, float size, Size dimensions = {},
                             text::HAlign hAlign = text::HAlign::Center, text::VAlign vAlign = text::VAlign::Top);
    static Ref<Label> create(const std::string& text, text::TextStyle style);
    static Ref<Label> create() { return pv::create<Label>(); }

    void setString(const std::string& text);
    const std::string& string() const { return text_; }

    const text::TextStyle& style() const { return style_; }
    void setStyle(text::TextStyle style);
    /// The colour the letters are filled with. A label's colour is that colour: stroke and
    /// shadow keep their own, and opacity still fades the whole label.
    void setTextColor(Color4B color);
    void setTextColor(Color3B color) { setTextColor(Color4B{color.r, color.g, color.b, 255}); }
    void setColor(Color3B color) override { setTextColor(Color4B{color.r, color.g, color.b, style_.color.a}); }

    /// The font size the text was drawn at, after shrinking to fit.
    float renderedFontSize() const { return rendered_.fontSize; }
    /// Characters that no font could draw (they are left out).
    int missingGlyphs() const { return rendered_.missingGlyphs; }

    /// Shows a picture in place of the text, at the picture's size; `showText` goes back. A
    /// frame animation that sets a picture on the label does the same.
    void showPicture(const std::string& file);
    void showText();
    bool showsPicture() const;

    NodeKind kind() const override;
    void draw(DrawContext& ctx, const Affine& toWorld) override;

private:
    void render();

    std::string text_;
    text::TextStyle style_;
    text::TextTexture rendered_;
    float renderedScale_ = 0;
    bool pictureMode_ = false;
};

} // namespace pv
