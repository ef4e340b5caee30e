// The OpenGL ES 2 renderer. Draws are gathered for the whole frame into one vertex and one
// index stream plus a short list of commands (draw, clip, target, clear); flush() uploads the
// streams once and replays the commands with as few state changes as it can.

#include "platform/base/log.h"
#include "platform/render/gl_texture.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

namespace pv::render {
namespace {

const char* const kVertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aColor;
uniform vec4 uTransform;
varying mediump vec2 vTexCoord;
varying lowp vec4 vColor;
void main() {
    gl_Position = vec4(aPosition * uTransform.xy + uTransform.zw, 0.0, 1.0);
    vTexCoord = aTexCoord;
    vColor = aColor;
}
)";

const char* const kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
varying mediump vec2 vTexCoord;
varying lowp vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTexture, vTexCoord) * vColor;
}
)";

// The id pass: the vertices' colour where the drawn alpha reaches the threshold, unblended.
const char* const kIdFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform float uThreshold;
varying mediump vec2 vTexCoord;
varying mediump vec4 vColor;
void main() {
    if (texture2D(uTexture, vTexCoord).a * vColor.a < uThreshold) discard;
    gl_FragColor = vec4(vColor.rgb, 1.0);
}
)";

enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2 };

// True when a shader compiled or a program linked; otherwise logs the driver's reason.
bool built(GLuint object, GLenum status, decltype(glGetShaderiv)* getStatus, decltype(glGetShaderInfoLog)* getLog,
           const char* failure) {
    GLint ok = 0;
    getStatus(object, status, &ok);
    if (ok) return true;
    char log[1024] = {};
    getLog(object, sizeof log, nullptr, log);
    logf("%s: %s", failure, log);
    return false;
}

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    built(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, "The renderer's shader does not compile");
    return shader;
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

// A pixel rectangle of a framebuffer.
struct PixelRect {
    GLint x = 0, y = 0;
    GLsizei width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// Where drawing goes: a framebuffer, its pixel size and the design rectangle it shows.
struct Surface {
    GLuint framebuffer = 0;
    int width = 0;
    int height = 0;
    Rect design;

    // x' = x * sx + tx maps design space onto clip space.
    void transform(float out[4]) const {
        out[0] = 2.0f / design.size.width;
        out[1] = 2.0f / design.size.height;
        out[2] = -1.0f - design.minX() * out[0];
        out[3] = -1.0f - design.minY() * out[1];
    }
    PixelRect pixels(const Rect& r) const {
        float sx = static_cast<float>(width) / design.size.width;
        float sy = static_cast<float>(height) / design.size.height;
        auto px = [&](float x) { return static_cast<GLint>(std::lround((x - design.minX()) * sx)); };
        auto py = [&](float y) { return static_cast<GLint>(std::lround((y - design.minY()) * sy)); };
        GLint x0 = std::clamp(px(r.minX()), 0, width), x1 = std::clamp(px(r.maxX()), 0, width);
        GLint y0 = std::clamp(py(r.minY()), 0, height), y1 = std::clamp(py(r.maxY()), 0, height);
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
};

// One step of the frame's replay.
struct Command {
    enum class Kind : uint8_t { Draw, Scissor, Target, Clear } kind = Kind::Draw;
    Blend blend = Blend::Premultiplied;
    bool scissorOn = false;
    bool id = false; // drawn by the id pass's program
    float threshold = 0;
    GLuint texture = 0;
    uint32_t vertexStart = 0; // the draw's indices count from here
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
    PixelRect scissor;
    Surface surface;
    Color4F colour;
};

class GlRenderer;

// A framebuffer object with a texture behind it.
class GlRenderTarget final : public RenderTarget {
public:
    GlRenderTarget(int width, int height, std::weak_ptr<std::function<void()>> flush)
        : texture_(std::make_shared<gl::GlTexture>("render target", nullptr, true)), flush_(std::move(flush)) {
        texture_->allocate(width, height);
        makeFramebuffer();
    }
    ~GlRenderTarget() override {
        if (generation_ != gl::contextGeneration() || !framebuffer_) return;
        if (auto flush = flush_.lock()) (*flush)(); // draws into it may still be waiting
        glDeleteFramebuffers(1, &framebuffer_);
    }
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    int width() const override { return texture_->width(); }
    int height() const override { return texture_->height(); }
    TextureRef texture() const override { return texture_; }

    Image read() override {
        if (auto flush = flush_.lock()) (*flush)();
        Image image(width(), height());
        image.premultiplied = true;
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer());
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width(), height(), GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        gl::flipRows(image);
        return image;
    }

    bool savePng(const std::string& path) override {
        std::string png = encodePng(read());
        return !png.empty() && writeFileAtomically(path, png);
    }

    GLuint framebuffer() const { return generation_ == gl::contextGeneration() ? framebuffer_ : 0; }

    /// After a new context: empty storage and a new framebuffer.
    void recreate() {
        texture_->allocate(width(), height());
        makeFramebuffer();
    }

private:
    void makeFramebuffer() {
        generation_ = gl::contextGeneration();
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->handle(), 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            logf("A render target of %d x %d pixels is incomplete.", width(), height());
        glClearColor(0, 0, 0, 0);
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    }

    std::shared_ptr<gl::GlTexture> texture_;
    std::weak_ptr<std::function<void()>> flush_;
    GLuint framebuffer_ = 0;
    uint32_t generation_ = 0;
};

// A target being drawn into, with its own clip stack (each entry already intersected).
struct TargetFrame {
    Surface surface;
    bool live = true; // false for an empty surface or a target of a dead context: nothing draws
    std::vector<Rect> clips;
    Rect visible() const { return clips.empty() ? surface.design : clips.back(); }
};

class GlRenderer final : public Renderer {
public:
    GlRenderer() { restore(); }
    ~GlRenderer() override {
        gl::deferTextureDeletion(false);
        release();
    }
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void beginFrame(int pixelWidth, int pixelHeight, Size design) override {
        stats_ = {};
        pendingWork_ = false;
        outsideFrame_ = false;
        vertices_.clear();
        indices_.clear();
        commands_.clear();
        targets_.clear();
        GLint framebuffer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        Surface screen{static_cast<GLuint>(framebuffer), pixelWidth, pixelHeight, Rect({}, design)};
        enterTarget(screen, true);
    }

    void clear(Color4F colour) override {
        if (targets_.empty() || !currentTarget().live) return;
        Command c;
        c.kind = Command::Kind::Clear;
        c.colour = colour.premultiplied();
        commands_.push_back(c);
        pendingWork_ = true;
    }

    void endFrame() override {
        flush();
        if (targets_.size() > 1) logf("A frame ended with %zu render targets still pushed.", targets_.size() - 1);
        targets_.clear();
    }

    void drawQuad(const Texture* texture, const Vertex (&quad)[4], Blend blend) override {
        static const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
        draw(texture, quad, 4, kQuadIndices, 6, blend);
    }

    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const uint16_t* indices,
                       int indexCount, Blend blend) override {
        if (vertexCount <= 0 || indexCount <= 0 || vertexCount > kMaxBatchVertices) return;
        draw(texture, vertices, vertexCount, indices, indexCount, blend);
    }

    void pushClip(const Rect& designRect) override {
        if (targets_.empty()) return;
        TargetFrame& top = currentTarget();
        Rect clip = intersect(top.visible(), designRect);
        top.clips.push_back(clip);
        emitScissor(top);
    }

    void popClip() override {
        if (targets_.empty() || currentTarget().clips.empty()) return;
        TargetFrame& top = currentTarget();
        top.clips.pop_back();
        emitScissor(top);
    }

    std::shared_ptr<RenderTarget> createTarget(int pixelWidth, int pixelHeight) override {
        GLint maxSize = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
        if (pixelWidth < 1 || pixelHeight < 1 || pixelWidth > maxSize || pixelHeight > maxSize) return nullptr;
        auto target = std::make_shared<GlRenderTarget>(pixelWidth, pixelHeight, flushHook_);
        std::erase_if(renderTargets_, [](const auto& w) { return w.expired(); });
        renderTargets_.push_back(target);
        return target;
    }

    void pushTarget(RenderTarget& target, const Rect& design) override {
        if (targets_.empty()) {
            // Drawing into a target between frames (a photo taken on a touch): it is sent at
            // the matching popTarget, and the framebuffer bound now is bound again then.
            outsideFrame_ = true;
            commands_.clear();
            vertices_.clear();
            indices_.clear();
            GLint framebuffer = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
            framebufferBefore_ = static_cast<GLuint>(framebuffer);
        }
        auto& gt = static_cast<GlRenderTarget&>(target);
        enterTarget({gt.framebuffer(), gt.width(), gt.height(), design}, gt.framebuffer() != 0);
    }

    void popTarget() override {
        if (targets_.size() == 1 && outsideFrame_) {
            flush();
            targets_.clear();
            commands_.clear();
            outsideFrame_ = false;
            glBindFramebuffer(GL_FRAMEBUFFER, framebufferBefore_);
            return;
        }
        if (targets_.size() <= 1) return; // the frame's own surface stays
        targets_.pop_back();
        TargetFrame& top = currentTarget();
        emitTarget(top.surface);
        emitScissor(top);
    }

    void flush() override {
        if (!pendingWork_) return;
        pendingWork_ = false;
        if (!normal_.name) {
            commands_.clear();
            vertices_.clear();
            indices_.clear();
            return;
        }
        const Program* program = &normal_;
        glUseProgram(program->name);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        // Orphaning the old storage keeps the driver from waiting on draws still using it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)),
                     indices_.data(), GL_STREAM_DRAW);
        glEnableVertexAttribArray(kPosition);
        glEnableVertexAttribArray(kTexCoord);
        glEnableVertexAttribArray(kColor);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DITHER);
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(program->texture, 0);
        // The transform of the surface drawn into, for whichever program is in use.
        float transform[4] = {};

        int blendState = -1; // unknown
        GLuint boundTexture = std::numeric_limits<GLuint>::max();
        int64_t attributeBase = -1;
        for (const Command& c : commands_) {
            switch (c.kind) {
            case Command::Kind::Target: {
                glBindFramebuffer(GL_FRAMEBUFFER, c.surface.framebuffer);
                glViewport(0, 0, c.surface.width, c.surface.height);
                c.surface.transform(transform);
                glUniform4fv(program->transform, 1, transform);
                break;
            }
            case Command::Kind::Scissor:
                if (c.scissorOn) {
                    glEnable(GL_SCISSOR_TEST);
                    glScissor(c.scissor.x, c.scissor.y, c.scissor.width, c.scissor.height);
                } else {
                    glDisable(GL_SCISSOR_TEST);
                }
                break;
            case Command::Kind::Clear:
                glClearColor(c.colour.r, c.colour.g, c.colour.b, c.colour.a);
                glClear(GL_COLOR_BUFFER_BIT);
                break;
            case Command::Kind::Draw:
                if ((program == &id_) != c.id) {
                    program = c.id ? &id_ : &normal_;
                    glUseProgram(program->name);
                    glUniform1i(program->texture, 0);
                    glUniform4fv(program->transform, 1, transform);
                }
                if (c.id) glUniform1f(program->threshold, c.threshold);
                if (static_cast<int>(c.blend) != blendState) {
                    applyBlend(c.blend, blendState);
                    blendState = static_cast<int>(c.blend);
                }
                if (c.texture != boundTexture) {
                    glBindTexture(GL_TEXTURE_2D, c.texture);
                    boundTexture = c.texture;
                }
                if (attributeBase != c.vertexStart) {
                    setAttributes(c.vertexStart);
                    attributeBase = c.vertexStart;
                }
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_SHORT,
                               reinterpret_cast<const void*>(static_cast<uintptr_t>(c.indexStart) * sizeof(uint16_t)));
                break;
            }
        }
        glDisable(GL_SCISSOR_TEST);
        // What follows continues in the target and clip in force now.
        commands_.clear();
        vertices_.clear();
        indices_.clear();
        gl::deferTextureDeletion(false);
        if (!targets_.empty()) {
            emitTarget(currentTarget().surface);
            emitScissor(currentTarget());
        }
    }

    bool beginIdPass(float threshold) override {
        if (!id_.name) return false;
        idPass_ = true;
        idThreshold_ = threshold;
        return true;
    }
    void setIdColour(Color3B colour) override { idColour_ = colour; }
    void endIdPass() override { idPass_ = false; }

    void contextLost() override {
        gl::markContextLost();
        normal_ = id_ = {};
        vertexBuffer_ = indexBuffer_ = whiteTexture_ = 0;
        pendingWork_ = false;
        commands_.clear();
        vertices_.clear();
        indices_.clear();
        gl::deferTextureDeletion(false);
    }

    void restore() override {
        release();
        normal_ = makeProgram(kFragmentShader);
        id_ = makeProgram(kIdFragmentShader);
        glGenBuffers(1, &vertexBuffer_);
        glGenBuffers(1, &indexBuffer_);
        glGenTextures(1, &whiteTexture_);
        glBindTexture(GL_TEXTURE_2D, whiteTexture_);
        const uint8_t white[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        generation_ = gl::contextGeneration();
        std::erase_if(renderTargets_, [](const auto& w) { return w.expired(); });
        for (const auto& weak : renderTargets_)
            if (auto target = weak.lock(); target && target->framebuffer() == 0) target->recreate();
    }

    DrawStats stats() const override { return stats_; }

private:
    static constexpr int kMaxBatchVertices = 65536; // 16-bit indices

    TargetFrame& currentTarget() { return targets_.back(); }

    void enterTarget(const Surface& surface, bool live) {
        live = live && surface.width > 0 && surface.height > 0 && !surface.design.empty();
        targets_.push_back({surface, live, {}});
        if (!live) return;
        emitTarget(surface);
        emitScissor(currentTarget());
    }

    void emitTarget(const Surface& surface) {
        if (!currentTarget().live) return;
        Command c;
        c.kind = Command::Kind::Target;
        c.surface = surface;
        commands_.push_back(c);
    }

    void emitScissor(const TargetFrame& frame) {
        if (!frame.live) return;
        Command c;
        c.kind = Command::Kind::Scissor;
        c.scissorOn = !frame.clips.empty();
        if (c.scissorOn) c.scissor = frame.surface.pixels(frame.clips.back());
        // A scissor change right after another one replaces it.
        if (!commands_.empty() && commands_.back().kind == Command::Kind::Scissor)
            commands_.back() = c;
        else
            commands_.push_back(c);
    }

    void draw(const Texture* texture, const Vertex* v, int vertexCount, const uint16_t* indices, int indexCount,
              Blend blend) {
        if (targets_.empty() || !currentTarget().live) return; // outside a frame, or nowhere to draw
        // Cull what is wholly outside the visible rectangle or fully transparent.
        float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
        bool anyVisible = false, allOpaque = true;
        for (int i = 0; i < vertexCount; ++i) {
            x0 = std::min(x0, v[i].x);
            x1 = std::max(x1, v[i].x);
            y0 = std::min(y0, v[i].y);
            y1 = std::max(y1, v[i].y);
            anyVisible |= v[i].a != 0;
            allOpaque &= v[i].a == 255;
        }
        Rect visible = currentTarget().visible();
        if (!anyVisible || visible.empty() || x1 <= visible.minX() || x0 >= visible.maxX() || y1 <= visible.minY() ||
            y0 >= visible.maxY()) {
            ++stats_.culled;
            return;
        }
        // Blending changes nothing where source pixels are opaque, and costs the most of all.
        bool sourceOpaque = allOpaque && (!texture || texture->opaque() || samplesOnlyOpaque(*texture, v, vertexCount));
        if (blend == Blend::Opaque && !sourceOpaque) blend = Blend::Premultiplied;
        if (blend == Blend::Premultiplied && sourceOpaque) blend = Blend::Opaque;
        if (idPass_) blend = Blend::Opaque; // ids are painted over, never mixed

        GLuint name = whiteTexture_;
        if (texture) {
            name = static_cast<const gl::GlTexture*>(texture)->handle();
            if (name == 0) { // a texture of a dead context, not yet reloaded
                ++stats_.culled;
                return;
            }
        }
        gl::deferTextureDeletion(true);

        Command* batch = commands_.empty() ? nullptr : &commands_.back();
        if (!batch || batch->kind != Command::Kind::Draw || batch->texture != name || batch->blend != blend ||
            batch->id != idPass_ || batch->threshold != idThreshold_ ||
            vertices_.size() - batch->vertexStart + static_cast<size_t>(vertexCount) > kMaxBatchVertices) {
            Command c;
            c.kind = Command::Kind::Draw;
            c.texture = name;
            c.blend = blend;
            c.id = idPass_;
            c.threshold = idThreshold_;
            c.vertexStart = static_cast<uint32_t>(vertices_.size());
            c.indexStart = static_cast<uint32_t>(indices_.size());
            commands_.push_back(c);
            batch = &commands_.back();
            ++stats_.drawCalls;
        }
        auto base = static_cast<uint16_t>(vertices_.size() - batch->vertexStart);
        const size_t first = vertices_.size();
        vertices_.insert(vertices_.end(), v, v + vertexCount);
        if (idPass_)
            for (size_t i = first; i < vertices_.size(); ++i) {
                vertices_[i].r = idColour_.r;
                vertices_[i].g = idColour_.g;
                vertices_[i].b = idColour_.b;
            }
        for (int i = 0; i < indexCount; ++i) {
            uint16_t index = indices[i] < vertexCount ? indices[i] : 0;
            indices_.push_back(static_cast<uint16_t>(base + index));
        }
        batch->indexCount += static_cast<uint32_t>(indexCount);
        pendingWork_ = true;
        stats_.quads += (indexCount + 5) / 6;
    }

    static void applyBlend(Blend blend, int previous) {
        if (blend == Blend::Opaque) {
            glDisable(GL_BLEND);
            return;
        }
        if (previous < 0 || previous == static_cast<int>(Blend::Opaque)) glEnable(GL_BLEND);
        if (blend == Blend::Additive)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    void setAttributes(uint32_t vertexStart) {
        auto at = [&](size_t member) {
            return reinterpret_cast<const void*>(static_cast<uintptr_t>(vertexStart) * sizeof(Vertex) + member);
        };
        glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
        glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u)));
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), at(offsetof(Vertex, r)));
    }

    // A shader program and where its uniforms are.
    struct Program {
        GLuint name = 0;
        GLint transform = -1, texture = -1, threshold = -1;
    };

    // The shared vertex shader with that fragment shader; a program named 0 if it fails.
    static Program makeProgram(const char* fragmentShader) {
        GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
        GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentShader);
        Program p;
        p.name = glCreateProgram();
        glAttachShader(p.name, vs);
        glAttachShader(p.name, fs);
        glBindAttribLocation(p.name, kPosition, "aPosition");
        glBindAttribLocation(p.name, kTexCoord, "aTexCoord");
        glBindAttribLocation(p.name, kColor, "aColor");
        glLinkProgram(p.name);
        glDeleteShader(vs);
        glDeleteShader(fs);
        if (!built(p.name, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog,
                   "The renderer's shader program does not link")) {
            glDeleteProgram(p.name);
            return {};
        }
        p.transform = glGetUniformLocation(p.name, "uTransform");
        p.texture = glGetUniformLocation(p.name, "uTexture");
        p.threshold = glGetUniformLocation(p.name, "uThreshold");
        return p;
    }

    // Deletes the names of the live context (none after contextLost()).
    void release() {
        if (generation_ != gl::contextGeneration()) return;
        if (normal_.name) glDeleteProgram(normal_.name);
        if (id_.name) glDeleteProgram(id_.name);
        if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
        if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
        if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
        normal_ = id_ = {};
        vertexBuffer_ = indexBuffer_ = whiteTexture_ = 0;
    }

    Program normal_;
    Program id_;
    bool idPass_ = false;
    float idThreshold_ = 0;
    Color3B idColour_;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint whiteTexture_ = 0;
    uint32_t generation_ = 0;
    bool pendingWork_ = false;  // draws or clears not yet sent
    bool outsideFrame_ = false; // a target was pushed between frames
    GLuint framebufferBefore_ = 0;

    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<Command> commands_;
    std::vector<TargetFrame> targets_;
    std::vector<std::weak_ptr<GlRenderTarget>> renderTargets_;
    DrawStats stats_;
    std::shared_ptr<std::function<void()>> flushHook_ = std::make_shared<std::function<void()>>([this] { flush(); });
};

} // namespace

std::unique_ptr<Renderer> createGlRenderer() { return std::make_unique<GlRenderer>(); }

} // namespace pv::render
