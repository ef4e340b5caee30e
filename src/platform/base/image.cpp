#include "platform/base/image.h"

#include <spng.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace pv {

void Image::premultiply() {
    if (premultiplied) return;
    uint8_t* p = pixels.data();
    for (size_t i = 0, n = pixels.size() / 4; i < n; ++i, p += 4) {
        const unsigned a = p[3];
        if (a == 255) continue; // most pixels of a picture
        for (size_t k = 0; k < 3; ++k) {
            // c * a / 255 rounded to the nearest, without a division.
            const unsigned t = p[k] * a + 128;
            p[k] = static_cast<uint8_t>((t + (t >> 8)) >> 8);
        }
    }
    premultiplied = true;
}

void Image::unpremultiply() {
    if (!premultiplied) return;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        unsigned a = pixels[i + 3];
        if (a == 0) continue;
        for (size_t k = 0; k < 3; ++k) {
            unsigned v = (pixels[i + k] * 255u + a / 2) / a;
            pixels[i + k] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
    premultiplied = false;
}

namespace {
struct SpngDeleter {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngDeleter>;
} // namespace

namespace {
// Pictures larger than this are refused before anything is allocated for them.
constexpr uint32_t kLargestSide = 16384;

uint32_t bigEndian(const char* p) {
    auto b = [p](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(p[i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}
} // namespace

std::optional<PngSize> pngSize(std::string_view bytes, std::string* error) {
    auto fail = [&](const char* what) -> std::optional<PngSize> {
        if (error) *error = what;
        return std::nullopt;
    };
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (!bytes.starts_with(kSignature)) return fail("not a PNG");
    // Every chunk: its length, its type, its data, a checksum. The first is the header.
    size_t at = kSignature.size();
    bool first = true;
    PngSize size;
    for (;;) {
        if (bytes.size() - at < 12) return fail("truncated");
        const uint32_t length = bigEndian(bytes.data() + at);
        const std::string_view type = bytes.substr(at + 4, 4);
        if (length > bytes.size() - at - 12) return fail("truncated");
        if (first) {
            if (type != "IHDR" || length != 13) return fail("no header");
            const uint32_t w = bigEndian(bytes.data() + at + 8), h = bigEndian(bytes.data() + at + 12);
            if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide) return fail("a size out of range");
            size = {static_cast<int>(w), static_cast<int>(h)};
            first = false;
        }
        at += 12 + length;
        if (type == "IEND") return size;
    }
}

std::optional<Image> decodePng(std::string_view bytes, std::string* error) {
    auto fail = [&](const char* what) -> std::optional<Image> {
        if (error) *error = what;
        return std::nullopt;
    };
    SpngContext ctx(spng_ctx_new(0));
    if (!ctx) return fail("out of memory");
    // Refuse absurd sizes before allocating for them.
    spng_set_image_limits(ctx.get(), kLargestSide, kLargestSide);
    spng_set_chunk_limits(ctx.get(), 64u << 20, 64u << 20);
    if (spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size()) != 0) return fail("not a PNG");
    spng_ihdr ihdr{};
    if (int rc = spng_get_ihdr(ctx.get(), &ihdr); rc != 0) return fail(spng_strerror(rc));
    size_t size = 0;
    if (int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size); rc != 0) return fail(spng_strerror(rc));
    Image img(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
    if (size != img.pixels.size()) return fail("unexpected decoded size");
    if (int rc = spng_decode_image(ctx.get(), img.pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS); rc != 0)
        return fail(spng_strerror(rc));
    return img;
}

std::string encodePng(const Image& image) {
    if (image.empty()) return {};
    const Image* src = &image;
    Image copy;
    if (image.premultiplied) {
        copy = image;
        copy.unpremultiply();
        src = &copy;
    }
    SpngContext ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return {};
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    // Rows stored unfiltered: the game's pictures are flat drawn art, which then packs smaller
    // than with adaptive filters and decodes two to six times faster, and decoding is most of
    // what building a scene costs.
    spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(src->width);
    ihdr.height = static_cast<uint32_t>(src->height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx.get(), &ihdr);
    if (spng_encode_image(ctx.get(), src->pixels.data(), src->pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0)
        return {};
    size_t len = 0;
    int rc = 0;
    void* buf = spng_get_png_buffer(ctx.get(), &len, &rc);
    if (!buf || rc != 0) return {};
    std::string out(static_cast<const char*>(buf), len);
    free(buf); // NOLINT: allocated by the PNG library with malloc
    return out;
}

std::optional<std::string> readFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    // Read straight into a string of the file's size: growing it as the bytes come copies a
    // large file (a font of 20 MB) several times over.
    struct stat info {};
    std::string out;
    if (::fstat(fd, &info) == 0 && info.st_size > 0) out.resize(static_cast<size_t>(info.st_size));
    size_t have = 0;
    for (;;) {
        const bool probing = have == out.size(); // all that the size promised: is there more?
        char more[65536];
        ssize_t n = probing ? ::read(fd, more, sizeof more) : ::read(fd, out.data() + have, out.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (probing) out.append(more, static_cast<size_t>(n));
        have += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(have);
    return out;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::string dir = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace pv
