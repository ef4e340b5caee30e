#pragma once
// Textures of rendered text, shared by text and style. Labels that show the same text in the
// same style draw one texture, and a display that spins through digits renders each digit
// once: the most recently used pictures are kept for a while even when no label shows them,
// within a small budget of GPU bytes, until the scene changes.
// After a lost GL context each live texture renders its text again.

#include "platform/render/texture.h"
#include "platform/text/rasterise.h"

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace pv::text {

/// One rendered text as a texture, with what its label needs to know about it.
struct TextTexture {
    render::TextureRef texture; // null for text with nothing to show
    Size size;                  // design units
    float fontSize = 0;         // after shrinking to fit
    int missingGlyphs = 0;
};

class TextTextures {
public:
    /// The cache must outlive this. Textures may outlive both: one whose fonts are gone comes
    /// back clear after a lost context instead of drawing its text again.
    TextTextures(std::shared_ptr<FontRegistry> fonts, render::TextureCache& cache, size_t keepBytes = 2 << 20);
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    /// The texture of a text in a style at a scale (pixels per design unit), rendered on
    /// first use.
    TextTexture get(const std::string& text, const TextStyle& style, float scale);

    /// Forgets the kept pictures (those still shown by labels live on). The cache calls it
    /// when it drops its unused textures.
    void clear();

    FontRegistry& fonts() { return *fonts_; }
    size_t keptCount() const { return order_.size(); }
    size_t keptBytes() const { return keptBytes_; }

private:
    static std::string key(const std::string& text, const TextStyle& style, float scale);

    std::shared_ptr<FontRegistry> fonts_;
    render::TextureCache& cache_;
    size_t keepBytes_;
    size_t keptBytes_ = 0;
    int keeper_ = 0;
    // Most recent first; the map points into the list.
    std::list<std::pair<std::string, TextTexture>> order_;
    std::unordered_map<std::string, std::list<std::pair<std::string, TextTexture>>::iterator> index_;
};

} // namespace pv::text
