/*
 * Keeps recently used text pictures as textures, so that the same text, style and scale are
 * rendered once. A list holds the entries from newest to oldest use and an index finds them by
 * key; the two and the byte count must change together. The texture cache can empty the store
 * through a registered callback.
 */
#include "platform/text/text_textures.h"

#include <cstdio>
#include <memory>
#include <optional>

namespace pv::text {

namespace {
size_t bytesOf(const TextTexture& t) { return t.texture ? t.texture->bytes() : 0; }
} // namespace

TextTextures::TextTextures(std::shared_ptr<FontRegistry> fonts, render::TextureCache& cache, size_t keepBytes)
    : fonts_(std::move(fonts)), cache_(cache), keepBytes_(keepBytes), keeper_(cache.addKeeper([this] { clear(); })) {}

// The registered callback holds `this`, so it must be gone before the object is.
TextTextures::~TextTextures() { cache_.removeKeeper(keeper_); }

// Any style field that changes the picture has to be part of the key, or two styles would share
// one texture. Zero bytes separate font, numbers and text so that their ends can't run together.
std::string TextTextures::key(const std::string& text, const TextStyle& s, float scale) {
    char numbers[512];
    auto c = [](Color4B v) { return (unsigned(v.r) << 24) | (unsigned(v.g) << 16) | (unsigned(v.b) << 8) | v.a; };
    std::snprintf(numbers, sizeof numbers, "%g|%08x|%d:%08x:%g|%d:%g,%g:%08x:%g|%d%d|%g,%g|%d|%g,%g|%g|%g", s.size,
                  c(s.color), s.stroke ? 1 : 0, s.stroke ? c(s.stroke->color) : 0u, s.stroke ? s.stroke->width : 0.0f,
                  s.shadow ? 1 : 0, s.shadow ? s.shadow->offset.x : 0.0f, s.shadow ? s.shadow->offset.y : 0.0f,
                  s.shadow ? c(s.shadow->color) : 0u, s.shadow ? s.shadow->blur : 0.0f, static_cast<int>(s.hAlign),
                  static_cast<int>(s.vAlign), s.dimensions.width, s.dimensions.height, s.wrap ? 1 : 0, s.fit.width,
                  s.fit.height, s.lineHeight, scale);
    std::string k = s.font;
    k += '\0';
    k += numbers;
    k += '\0';
    k += text;
    return k;
}

TextTexture TextTextures::get(const std::string& text, const TextStyle& style, float scale) {
    std::string k = key(text, style, scale);
    if (auto it = index_.find(k); it != index_.end()) {
        // Splicing moves the entry to the front without invalidating the iterator stored in the
        // index.
        order_.splice(order_.begin(), order_, it->second);
        return it->second->second;
    }
    RenderedText rendered = renderText(*fonts_, text, style, scale);
    TextTexture entry;
    entry.size = rendered.size;
    entry.fontSize = rendered.fontSize;
    entry.missingGlyphs = rendered.missingGlyphs;
    if (!rendered.image.empty()) {
        // The first picture is the one just rendered; later ones (after a lost context) are
        // rendered again from the text.
        auto first = std::make_shared<std::optional<Image>>(std::move(rendered.image));
        // A weak pointer, so that a texture doesn't keep the fonts alive; once they are gone,
        // regenerating gives an empty image.
        std::weak_ptr<FontRegistry> fonts = fonts_;
        entry.texture =
            cache_.generate("text \"" + text.substr(0, 40) + "\"", [first, fonts, text, style, scale]() -> Image {
                if (*first) {
                    Image image = std::move(**first);
                    // Frees the pixels after the first use, and every copy of the callback sees it
                    // through the shared pointer.
                    first->reset();
                    return image;
                }
                auto registry = fonts.lock();
                return registry ? renderText(*registry, text, style, scale).image : Image();
            });
    }
    if (bytesOf(entry) > keepBytes_ / 4) return entry; // a large picture lives only as long as its label
    // Text without a picture is stored too, at 0 bytes, so it isn't laid out again on each call.
    order_.emplace_front(k, entry);
    index_[k] = order_.begin();
    keptBytes_ += bytesOf(entry);
    while (keptBytes_ > keepBytes_ && !order_.empty()) {
        // Size and key are read from the oldest entry before pop_back destroys it.
        keptBytes_ -= bytesOf(order_.back().second);
        index_.erase(order_.back().first);
        order_.pop_back();
    }
    return entry;
}

void TextTextures::clear() {
    order_.clear();
    index_.clear();
    keptBytes_ = 0;
}

} // namespace pv::text
