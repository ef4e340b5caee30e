/*
 * Registers lambdas with the director and the sprite loader for later use; wherever one of them
 * needs pictures, it goes to the single cache in this file.
 */
#include "hosts/common/engine_wiring.h"

#include "platform/audio/audio.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/director.h"
#include "platform/scene/sprite.h"

namespace pv::hosts {
namespace {
render::TextureCache& textures() {
    static render::TextureCache cache;
    return cache;
}
} // namespace

void wireEngine(std::unique_ptr<audio::Output> sound) {
    Director& d = director();
    d.setRendererFactory([] { return render::createGlRenderer(); });
    setTextureLoader([](const std::string& name) { return textures().load(name); });
    d.setTextureBytesSource([] { return textures().totalBytes(); });
    d.setContextRestorer([] {
        // There may be no renderer yet; the pictures are reloaded either way, and after the
        // renderer, if there is one, has been restored.
        if (render::Renderer* renderer = director().renderer()) {
            renderer->contextLost();
            renderer->restore();
        }
        textures().reloadAll();
    });
    if (sound) audio::install(std::make_unique<audio::Audio>(std::move(sound)));
}

} // namespace pv::hosts
