#pragma once
// GPU textures and the cache that names them. A texture remembers where its pixels came from,
// so that after a lost GL context it can be made again; a sprite holding one never goes blank.

#include "platform/base/geometry.h"
#include "platform/base/image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pv::render {

class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    Size size() const { return {static_cast<float>(width()), static_cast<float>(height())}; }
    /// Bytes on the GPU, for the texture budget.
    size_t bytes() const { return static_cast<size_t>(width()) * static_cast<size_t>(height()) * 4; }
    /// True when every pixel is fully opaque: such a picture is drawn without blending.
    virtual bool opaque() const = 0;
    /// The smallest rectangle (in pixels, origin bottom left) that holds every non-transparent
    /// pixel, so that drawing can skip transparent margins.
    virtual Rect contentRect() const = 0;
};

using TextureRef = std::shared_ptr<Texture>;

} // namespace pv::render
