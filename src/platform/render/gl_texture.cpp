#include "platform/render/gl_texture.h"

#include "platform/base/assets.h"
#include "platform/base/events.h"
#include "platform/base/log.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace pv::render {
namespace gl {
namespace {
uint32_t generation = 1;
bool deferring = false;
std::vector<GLuint> doomed; // names of the live context waiting for the renderer's flush
} // namespace

uint32_t contextGeneration() { return generation; }

void markContextLost() {
    ++generation;
    doomed.clear();
}

void deferTextureDeletion(bool defer) {
    deferring = defer;
    if (!defer && !doomed.empty()) {
        glDeleteTextures(static_cast<GLsizei>(doomed.size()), doomed.data());
        doomed.clear();
    }
}

void deleteTextureName(GLuint name, uint32_t madeIn) {
    if (name == 0 || madeIn != generation) return;
    if (deferring)
        doomed.push_back(name);
    else
        glDeleteTextures(1, &name);
}

void flipRows(Image& image) {
    size_t stride = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> line(stride);
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        std::memcpy(line.data(), image.row(top), stride);
        std::memcpy(image.row(top), image.row(bottom), stride);
        std::memcpy(image.row(bottom), line.data(), stride);
    }
}

namespace {
// The smallest rectangle holding every pixel with alpha above 0, origin bottom left.
Rect measureContent(const Image& image, bool* opaque) {
    int x0 = image.width, x1 = -1, top = image.height, bottom = -1;
    bool allOpaque = true;
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* p = image.row(y);
        int first = -1, last = -1;
        for (int x = 0; x < image.width; ++x) {
            uint8_t a = p[x * 4 + 3];
            if (a != 255) allOpaque = false;
            if (a == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) continue;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        top = std::min(top, y);
        bottom = y;
    }
    *opaque = allOpaque && !image.empty();
    if (x1 < 0) return {};
    return {static_cast<float>(x0), static_cast<float>(image.height - 1 - bottom), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(bottom - top + 1)};
}
// Pictures smaller than this draw as one quad: splitting them would cost more in draw calls
// than it saves in blending.
constexpr long kSmallestCore = 128L * 128;

// A large rectangle of fully opaque pixels through the middle of the visible part: the opaque
// run along the middle row grown up and down by whole rows, or the run down the middle column
// grown sideways by whole columns, whichever is larger. It is shrunk by a pixel all round, so
// that filtered sampling inside it never reaches a translucent pixel. Origin bottom left.
Rect measureOpaqueCore(const Image& image, const Rect& content) {
    if (content.size.width * content.size.height < static_cast<float>(kSmallestCore)) return {};
    auto opaqueAt = [&](int x, int row) { return image.row(row)[x * 4 + 3] == 255; };
    auto rowOpaque = [&](int row, int x0, int x1) {
        for (int x = x0; x <= x1; ++x)
            if (!opaqueAt(x, row)) return false;
        return true;
    };
    auto columnOpaque = [&](int x, int r0, int r1) {
        for (int row = r0; row <= r1; ++row)
            if (!opaqueAt(x, row)) return false;
        return true;
    };
    int cx = static_cast<int>(content.midX());
    int cy = image.height - 1 - static_cast<int>(content.midY()); // a row, top down
    if (!opaqueAt(cx, cy)) return {};

    // Along the middle row, then whole rows up and down.
    int x0 = cx, x1 = cx;
    while (x0 > 0 && opaqueAt(x0 - 1, cy)) --x0;
    while (x1 + 1 < image.width && opaqueAt(x1 + 1, cy)) ++x1;
    int r0 = cy, r1 = cy;
    while (r0 > 0 && rowOpaque(r0 - 1, x0, x1)) --r0;
    while (r1 + 1 < image.height && rowOpaque(r1 + 1, x0, x1)) ++r1;
    // Down the middle column, then whole columns left and right.
    int c0 = cy, c1 = cy;
    while (c0 > 0 && opaqueAt(cx, c0 - 1)) --c0;
    while (c1 + 1 < image.height && opaqueAt(cx, c1 + 1)) ++c1;
    int y0 = cx, y1 = cx;
    while (y0 > 0 && columnOpaque(y0 - 1, c0, c1)) --y0;
    while (y1 + 1 < image.width && columnOpaque(y1 + 1, c0, c1)) ++y1;
    if (static_cast<long>(y1 - y0 + 1) * (c1 - c0 + 1) > static_cast<long>(x1 - x0 + 1) * (r1 - r0 + 1)) {
        x0 = y0;
        x1 = y1;
        r0 = c0;
        r1 = c1;
    }

    // One pixel in from every edge that borders a translucent pixel; the picture's own edge
    // needs none, since sampling clamps there.
    if (x0 > 0) ++x0;
    if (x1 + 1 < image.width) --x1;
    if (r0 > 0) ++r0;
    if (r1 + 1 < image.height) --r1;
    long area = static_cast<long>(x1 - x0 + 1) * (r1 - r0 + 1);
    if (x1 < x0 || r1 < r0 || area < kSmallestCore) return {};
    return {static_cast<float>(x0), static_cast<float>(image.height - 1 - r1), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(r1 - r0 + 1)};
}
} // namespace

PreparedPixels prepare(Image image) {
    PreparedPixels out;
    image.premultiply();
    out.content = measureContent(image, &out.opaque);
    out.opaqueCore = out.opaque ? Rect{} : measureOpaqueCore(image, out.content);
    out.image = std::move(image);
    return out;
}

void PictureDecode::run() {
    std::optional<Image> image = decodePng(*bytes_, &error_);
    bytes_.reset();
    if (image) pixels_ = prepare(std::move(*image));
}

GlTexture::GlTexture(std::string name, Source source, bool rowsBottomUp)
    : name_(std::move(name)), source_(std::move(source)), rowsBottomUp_(rowsBottomUp) {}

GlTexture::~GlTexture() { release(); }

void GlTexture::release() {
    deleteTextureName(handle_, generation_);
    handle_ = 0;
}

void GlTexture::makeName() {
    release();
    glGenTextures(1, &handle_);
    generation_ = contextGeneration();
    glBindTexture(GL_TEXTURE_2D, handle_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlTexture::upload(Image image) { upload(prepare(std::move(image))); }

void GlTexture::upload(const PreparedPixels& pixels) {
    decode_.reset(); // these pixels replace whatever was on its way
    const Image& image = pixels.image;
    width_ = image.width;
    height_ = image.height;
    opaque_ = pixels.opaque;
    content_ = pixels.content;
    opaqueCore_ = pixels.opaqueCore;
    makeName();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

void GlTexture::uploadWhenDecoded(std::shared_ptr<PictureDecode> decode, int width, int height,
                                  std::weak_ptr<WorkerPool> workers) {
    decode_ = std::move(decode);
    workers_ = std::move(workers);
    width_ = width;
    height_ = height;
    damaged_ = false;
}

void GlTexture::settle() {
    if (!decode_) return;
    std::shared_ptr<PictureDecode> decode = std::move(decode_);
    if (auto workers = workers_.lock())
        decode->complete(*workers);
    else
        decode->complete();
    if (auto& pixels = decode->pixels()) {
        upload(*pixels);
        pixels.reset();
        return;
    }
    damaged_ = true;
    events::reportMissing(name_, decode->error());
    uploadClear();
}

void GlTexture::uploadClear() {
    Image clear(std::max(width_, 1), std::max(height_, 1));
    clear.premultiplied = true;
    upload(std::move(clear));
}

void GlTexture::allocate(int width, int height) {
    width_ = width;
    height_ = height;
    opaque_ = false;
    content_ = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    opaqueCore_ = {};
    makeName();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

bool GlTexture::reload() {
    std::optional<Image> image = source_ ? source_() : std::nullopt;
    if (image && !image->empty()) {
        upload(std::move(*image)); // a generator may draw another size now: take it as it is
        return true;
    }
    uploadClear();
    return false;
}

} // namespace gl

// ---------------------------------------------------------------------------------------------

namespace {
Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}
} // namespace

TexturedQuad visibleQuad(const Texture& texture, const Rect& frame) {
    TexturedQuad quad;
    Rect visible = intersect(frame, texture.contentRect());
    if (visible.empty() || texture.width() <= 0 || texture.height() <= 0) return quad;
    quad.rect = {visible.origin - frame.origin, visible.size};
    auto w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
    float u0 = visible.minX() / w, u1 = visible.maxX() / w;
    float v0 = visible.minY() / h, v1 = visible.maxY() / h; // bottom and top, bottom-up
    if (!texture.rowsBottomUp()) {
        v0 = 1 - v0;
        v1 = 1 - v1;
    }
    quad.uv[0] = {u0, v0};
    quad.uv[1] = {u1, v0};
    quad.uv[2] = {u0, v1};
    quad.uv[3] = {u1, v1};
    return quad;
}

TexturedQuad visibleQuad(const Texture& texture) { return visibleQuad(texture, Rect({}, texture.size())); }

VisiblePieces visiblePieces(const Texture& texture, const Rect& frame) {
    VisiblePieces out;
    Rect visible = intersect(frame, texture.contentRect());
    Rect core = intersect(visible, texture.opaqueRect());
    // A piece of the frame, placed in the frame's own pixels.
    auto add = [&](const Rect& part) {
        if (part.empty()) return;
        TexturedQuad quad = visibleQuad(texture, part);
        if (quad.empty()) return;
        quad.rect.origin = quad.rect.origin + (part.origin - frame.origin);
        out.pieces[out.count++] = quad;
    };
    if (core.empty()) {
        add(frame);
        return out;
    }
    add(core);
    out.firstOpaque = true;
    float x0 = visible.minX(), x1 = visible.maxX(), y0 = visible.minY(), y1 = visible.maxY();
    add({x0, y0, x1 - x0, core.minY() - y0});                            // below
    add({x0, core.maxY(), x1 - x0, y1 - core.maxY()});                   // above
    add({x0, core.minY(), core.minX() - x0, core.size.height});          // left
    add({core.maxX(), core.minY(), x1 - core.maxX(), core.size.height}); // right
    return out;
}

bool samplesOnlyOpaque(const Texture& texture, const Vertex* vertices, int count) {
    Rect core = texture.opaqueRect();
    if (core.empty() || count <= 0) return false;
    auto w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
    constexpr float kSlack = 1e-3f; // texture coordinates are rounded on their way here
    for (int i = 0; i < count; ++i) {
        float x = vertices[i].u * w;
        float y = texture.rowsBottomUp() ? vertices[i].v * h : (1 - vertices[i].v) * h;
        if (x < core.minX() - kSlack || x > core.maxX() + kSlack || y < core.minY() - kSlack ||
            y > core.maxY() + kSlack)
            return false;
    }
    return true;
}

void quadVertices(Vertex (&out)[4], const TexturedQuad& quad, const Affine& transform, Color4B premultipliedColor) {
    const Rect& r = quad.rect;
    const Vec2 corners[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.minX(), r.maxY()}, {r.maxX(), r.maxY()}};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = transform.apply(corners[i]);
        out[i] = {p.x,
                  p.y,
                  quad.uv[i].x,
                  quad.uv[i].y,
                  premultipliedColor.r,
                  premultipliedColor.g,
                  premultipliedColor.b,
                  premultipliedColor.a};
    }
}

// ---------------------------------------------------------------------------------------------

struct TextureCache::State {
    std::unordered_map<std::string, std::shared_ptr<gl::GlTexture>> named;
    std::unordered_map<std::string, std::weak_ptr<gl::GlTexture>> held; // named, maybe no longer cached
    std::unordered_set<std::string> failed;                             // reported once; not read again
    std::vector<std::weak_ptr<gl::GlTexture>> live;
    std::vector<std::weak_ptr<gl::GlTexture>> decoding; // handed out, pixels not yet uploaded
    // The file of each live named texture, by a hash of its bytes: a file with the same bytes
    // under another name (the four copies of one food on the stall, a character's reflection)
    // shares the texture instead of being decoded and uploaded again. The bytes also serve to
    // decode it again after a lost context.
    struct File {
        std::shared_ptr<const std::string> bytes;
        std::weak_ptr<gl::GlTexture> texture;
    };
    std::unordered_multimap<size_t, File> files;
    std::map<int, std::function<void()>> keepers;
    int nextKeeper = 1;
    size_t pruneAt = 64;
    bool overBudget = false;
    // Started with the first picture to decode; declared last so that its threads are joined
    // before anything else here goes. Textures see it only weakly.
    std::shared_ptr<WorkerPool> workers;

    size_t total() const {
        size_t bytes = 0;
        for (const auto& weak : live)
            if (auto texture = weak.lock()) bytes += texture->bytes();
        return bytes;
    }

    void forgetExpired() {
        std::erase_if(held, [](const auto& entry) { return entry.second.expired(); });
        std::erase_if(files, [](const auto& entry) { return entry.second.texture.expired(); });
    }

    void track(const std::shared_ptr<gl::GlTexture>& texture) {
        if (live.size() >= pruneAt) {
            std::erase_if(live, [](const auto& w) { return w.expired(); });
            pruneAt = std::max<size_t>(64, live.size() * 2);
        }
        live.push_back(texture);
        bool over = total() > kTextureBudgetBytes;
        if (over && !overBudget)
            logf("Textures take %zu bytes, more than the budget of %zu, after \"%s\".", total(), kTextureBudgetBytes,
                 texture->name().c_str());
        overBudget = over;
    }

    // Hands the texture its pixels from `bytes`, decoded on a worker.
    void decodeLater(const std::shared_ptr<gl::GlTexture>& texture, std::shared_ptr<const std::string> bytes, int width,
                     int height) {
        if (!workers) workers = std::make_shared<WorkerPool>(WorkerPool::suggestedThreads());
        auto decode = std::make_shared<gl::PictureDecode>(std::move(bytes));
        texture->uploadWhenDecoded(decode, width, height, workers);
        workers->submit(decode);
        if (decoding.size() >= pruneAt) std::erase_if(decoding, [](const auto& w) { return w.expired(); });
        decoding.push_back(texture);
    }

    // A texture found damaged when its decode was uploaded names a failed file from now on.
    TextureRef unlessDamaged(const std::string& name, std::shared_ptr<gl::GlTexture> texture) {
        if (!texture->damaged()) return texture;
        events::reportMissing(name, "damaged");
        named.erase(name);
        held.erase(name);
        failed.insert(name);
        return nullptr;
    }
};

namespace {
// Why the GPU cannot hold a picture of that size, or nothing when it can.
std::string tooLarge(int width, int height) {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    if (width <= limit && height <= limit) return {};
    return std::to_string(width) + " x " + std::to_string(height) + " pixels is larger than the GPU's " +
           std::to_string(limit);
}

std::optional<Image> decodeAsset(const std::string& name) {
    auto bytes = assets::read(name); // reports a missing file itself
    if (!bytes) return std::nullopt;
    std::string error;
    auto image = decodePng(*bytes, &error);
    if (image) error = tooLarge(image->width, image->height);
    if (!error.empty()) {
        events::reportMissing(name, error);
        return std::nullopt;
    }
    return image;
}
} // namespace

TextureCache::TextureCache() : state_(std::make_unique<State>()) {}
TextureCache::~TextureCache() = default;

TextureRef TextureCache::load(const std::string& name) {
    if (auto it = state_->named.find(name); it != state_->named.end()) return state_->unlessDamaged(name, it->second);
    // Emptied from the cache but still on a sprite: share it rather than load it twice.
    if (auto it = state_->held.find(name); it != state_->held.end()) {
        if (auto texture = it->second.lock()) {
            state_->named.emplace(name, texture);
            return state_->unlessDamaged(name, std::move(texture));
        }
    }
    if (state_->failed.contains(name)) return nullptr;
    std::optional<std::string> read = assets::read(name); // reports a missing file itself
    if (!read) {
        state_->failed.insert(name);
        return nullptr;
    }
    auto bytes = std::make_shared<const std::string>(std::move(*read));
    const size_t hash = std::hash<std::string>{}(*bytes);
    auto [first, last] = state_->files.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        if (*it->second.bytes != *bytes) continue;
        if (auto texture = it->second.texture.lock()) {
            state_->named.emplace(name, texture);
            state_->held[name] = texture;
            return state_->unlessDamaged(name, std::move(texture));
        }
    }
    // The header is checked now; the pixels are decoded on a worker while the scene goes on.
    std::string error;
    std::optional<PngSize> size = pngSize(*bytes, &error);
    if (size) error = tooLarge(size->width, size->height);
    if (!error.empty()) {
        events::reportMissing(name, error);
        state_->failed.insert(name);
        return nullptr;
    }
    auto texture = std::make_shared<gl::GlTexture>(
        name, [name] { return decodeAsset(name); }, false);
    state_->decodeLater(texture, bytes, size->width, size->height);
    state_->named.emplace(name, texture);
    state_->held[name] = texture;
    state_->files.emplace(hash, State::File{std::move(bytes), texture});
    state_->track(texture);
    return texture;
}

TextureRef TextureCache::generate(std::string description, ImageGenerator generator) {
    if (!generator) return nullptr;
    Image image = generator();
    if (image.empty()) return nullptr;
    if (std::string why = tooLarge(image.width, image.height); !why.empty()) {
        logf("The picture \"%s\" cannot be made: %s.", description.c_str(), why.c_str());
        return nullptr;
    }
    auto texture = std::make_shared<gl::GlTexture>(
        std::move(description), [g = std::move(generator)]() -> std::optional<Image> { return g(); }, false);
    texture->upload(std::move(image));
    state_->track(texture);
    return texture;
}

int TextureCache::addKeeper(std::function<void()> letGo) {
    const int id = state_->nextKeeper++;
    state_->keepers.emplace(id, std::move(letGo));
    return id;
}

void TextureCache::removeKeeper(int id) { state_->keepers.erase(id); }

void TextureCache::removeUnused() {
    for (const auto& [id, letGo] : state_->keepers) letGo();
    // A texture shared by several names is unused when the cache's own names are all that
    // hold it.
    struct Uses {
        long names = 0, holders = 0;
    };
    std::unordered_map<const gl::GlTexture*, Uses> uses;
    for (const auto& [name, texture] : state_->named) {
        Uses& u = uses[texture.get()];
        ++u.names;
        u.holders = texture.use_count();
    }
    std::erase_if(state_->named, [&](const auto& entry) {
        const Uses& u = uses.at(entry.second.get());
        return u.holders == u.names;
    });
    state_->forgetExpired();
}

void TextureCache::removeAll() {
    state_->named.clear();
    state_->failed.clear();
    state_->forgetExpired();
}

void TextureCache::uploadDecoded() {
    // Uploads take a little of a frame at most; what is left waits for the next, or goes up
    // when it is first drawn.
    constexpr auto kBudget = std::chrono::milliseconds(3);
    const auto start = std::chrono::steady_clock::now();
    std::erase_if(state_->decoding, [&](const auto& weak) {
        auto texture = weak.lock();
        if (!texture || !texture->decoding()) return true; // gone, or uploaded when first used
        if (!texture->decoded() || std::chrono::steady_clock::now() - start > kBudget) return false;
        texture->settle();
        return true;
    });
}

void TextureCache::reloadAll() {
    std::erase_if(state_->live, [](const auto& w) { return w.expired(); });
    // Pictures decode again from the bytes kept for them, on the workers; one whose decode
    // has not been uploaded yet will be uploaded into the new context anyway.
    std::unordered_set<const gl::GlTexture*> redecoding;
    for (const auto& [hash, file] : state_->files) {
        auto texture = file.texture.lock();
        if (!texture || texture->decoding() || texture->damaged()) continue;
        state_->decodeLater(texture, file.bytes, texture->width(), texture->height());
        redecoding.insert(texture.get());
    }
    for (const auto& weak : state_->live) {
        auto texture = weak.lock();
        if (!texture || texture->decoding() || redecoding.contains(texture.get())) continue;
        if (texture->damaged())
            texture->uploadClear();
        else
            texture->reload();
    }
}

size_t TextureCache::totalBytes() const { return state_->total(); }

size_t TextureCache::cachedCount() const { return state_->named.size(); }

std::vector<std::string> TextureCache::liveNames() const {
    std::vector<std::string> names;
    for (const auto& weak : state_->live)
        if (auto texture = weak.lock()) names.push_back(texture->name());
    return names;
}

} // namespace pv::render
