/*
 * Decodes WAVE files into a mono float buffer, measures and reshapes that buffer in memory, and
 * writes it back as 16-bit mono. The measuring functions work on linear amplitude and convert
 * through toDb at the end, where silence becomes minus infinity; levelTo relies on that to
 * recognise a buffer it must leave alone. The editing functions change the caller's Pcm in place
 * and keep its rate, and mixInto adds sample by sample without resampling.
 */
#include "pcm.h"

#include "files.h"
#include "job.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>

namespace pv::bake::sound {
namespace {

// Assembles the value byte by byte, lowest first as RIFF stores it, so neither the host's byte
// order nor the pointer's alignment matters. The bytes are widened before shifting because a plain
// int shifted left by 24 could overflow.
uint32_t le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
uint16_t le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
void put32(std::ofstream& out, uint32_t v) {
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    out.write(reinterpret_cast<const char*>(b), 4);
}
void put16(std::ofstream& out, uint16_t v) {
    unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    out.write(reinterpret_cast<const char*>(b), 2);
}

double toDb(double amplitude) {
    return amplitude > 0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

} // namespace

Pcm readWav(const std::filesystem::path& path) {
    std::optional<std::string> text = readText(path);
    if (!text) throw Error(path.string() + ": cannot be read");
    std::vector<unsigned char> bytes(text->begin(), text->end());
    auto fail = [&](const char* why) { return Error(path.string() + ": " + why); };
    // The length test comes first so that both comparisons stay inside the buffer.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw fail("not a WAVE file");
    int format = 0, channels = 0, bits = 0;
    Pcm pcm;
    size_t pos = 12;
    // A chunk needs its whole 8-byte header to be looked at, which also keeps `bytes.size() -
    // body` below from wrapping round. Unknown chunks are stepped over, and the first `data` chunk
    // ends the search.
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        size_t size = le32(chunk + 4);
        size_t body = pos + 8;
        size = std::min(size, bytes.size() - body); // streamed files may carry a bogus size
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            format = le16(bytes.data() + body);
            channels = le16(bytes.data() + body + 2);
            pcm.rate = static_cast<int>(le32(bytes.data() + body + 4));
            bits = le16(bytes.data() + body + 14);
            // The extensible format tag puts the real sample format in the first two bytes of its
            // sub-format field, 24 bytes into the chunk, so 26 bytes must be present.
            if (format == 0xFFFE && size >= 26) format = le16(bytes.data() + body + 24);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (channels <= 0 || bits == 0) throw fail("data before format");
            size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
            // A partial frame at the end is dropped: 10 bytes of 16-bit stereo, at 4 bytes a
            // frame, give 2 frames.
            size_t frames = size / frameBytes;
            pcm.samples.resize(frames);
            const unsigned char* p = bytes.data() + body;
            for (size_t f = 0; f < frames; ++f) {
                double sum = 0;
                for (int c = 0; c < channels; ++c, p += bits / 8) {
                    if (format == 3 && bits == 32) {
                        float v = NAN;
                        std::memcpy(&v, p, 4);
                        sum += v;
                    } else if (format == 1 && bits == 16) {
                        sum += static_cast<int16_t>(le16(p)) / 32768.0;
                    } else if (format == 1 && bits == 24) {
                        // The three bytes go into the top of a 32-bit word so that the sample's
                        // sign bit becomes the word's. Bytes 00 00 80 give 0x80000000, which the
                        // division turns into -1.0.
                        auto s =
                            static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                                 static_cast<uint32_t>(p[2]) << 24);
                        sum += s / 2147483648.0;
                    } else if (format == 1 && bits == 32) {
                        sum += static_cast<int32_t>(le32(p)) / 2147483648.0;
                    } else {
                        throw fail("unsupported sample format");
                    }
                }
                pcm.samples[f] = static_cast<float>(sum / channels);
            }
            return pcm;
        }
        // RIFF chunks start at even offsets, so a 5-byte body is followed by one padding byte that
        // its size does not count.
        pos = body + size + (size & 1);
    }
    throw fail("no sample data");
}

void writeWav(const std::filesystem::path& path, const Pcm& pcm) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw Error("cannot write " + path.string());
    auto dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data header make 36.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, static_cast<uint32_t>(pcm.rate));
    put32(out, static_cast<uint32_t>(pcm.rate) * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (float s : pcm.samples) {
        // Scaling by 32767 keeps +1.0 within int16_t, where 32768 would not fit; -1.0 becomes
        // -32767.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    if (!out) throw Error("cannot write " + path.string());
}

double peakDb(const Pcm& pcm) {
    float peak = 0;
    for (float s : pcm.samples) peak = std::max(peak, std::fabs(s));
    return toDb(peak);
}

double activeRmsDb(const Pcm& pcm) {
    // A twentieth of a second is 2205 samples at 44100 Hz. The lower bound of 1 keeps the loop
    // below moving when the rate is under 20.
    size_t block = std::max<size_t>(1, static_cast<size_t>(pcm.rate) / 20);
    std::vector<double> energies;
    for (size_t start = 0; start < pcm.samples.size(); start += block) {
        size_t end = std::min(pcm.samples.size(), start + block);
        double sum = 0;
        for (size_t i = start; i < end; ++i) sum += double(pcm.samples[i]) * pcm.samples[i];
        // The last block may be short, so its energy is divided by its real length.
        energies.push_back(sum / static_cast<double>(end - start));
    }
    if (energies.empty()) return toDb(0);
    double loudest = *std::max_element(energies.begin(), energies.end());
    double floor = std::max(loudest * 0.01, 1e-6); // 20 dB below the loudest, -60 dBFS at least
    double sum = 0;
    size_t count = 0;
    for (double e : energies) {
        if (e >= floor) {
            sum += e;
            ++count;
        }
    }
    return count == 0 ? toDb(0) : toDb(std::sqrt(sum / static_cast<double>(count)));
}

double levelTo(Pcm& pcm, double targetDb, double ceilingDb) {
    double rms = activeRmsDb(pcm);
    double peak = peakDb(pcm);
    if (!std::isfinite(rms) || !std::isfinite(peak)) return 0;
    // The smaller gain wins. With an RMS of -30, a peak of -6, a target of -18 and a ceiling of
    // -1, the target asks for 12 dB but the peak allows 5, so 5 is applied.
    double gainDb = std::min(targetDb - rms, ceilingDb - peak);
    auto gain = static_cast<float>(std::pow(10.0, gainDb / 20.0));
    for (float& s : pcm.samples) s *= gain;
    return gainDb;
}

void trimQuiet(Pcm& pcm, double thresholdDb) {
    auto threshold = static_cast<float>(std::pow(10.0, thresholdDb / 20.0));
    auto loud = [&](float s) { return std::fabs(s) >= threshold; };
    auto first = std::find_if(pcm.samples.begin(), pcm.samples.end(), loud);
    // base() turns the reverse iterator into the position just past the last loud sample. When
    // nothing is loud, `first` is the end and `last` the beginning, which the next test catches.
    auto last = std::find_if(pcm.samples.rbegin(), pcm.samples.rend(), loud).base();
    if (first >= last) {
        pcm.samples.clear();
        return;
    }
    // The range points into the vector being replaced, so it is copied into a new one before the
    // assignment.
    pcm.samples = std::vector<float>(first, last);
}

void mixInto(Pcm& dst, const Pcm& src, std::size_t offset, float gain) {
    if (dst.samples.size() < offset + src.samples.size()) dst.samples.resize(offset + src.samples.size(), 0.0f);
    for (size_t i = 0; i < src.samples.size(); ++i) dst.samples[offset + i] += gain * src.samples[i];
}

void foldTail(Pcm& pcm, std::size_t length) {
    if (length == 0) throw Error("a loop cannot be empty");
    pcm.samples.resize(std::max(pcm.samples.size(), length), 0.0f);
    // The modulo wraps tails longer than one pass: with a length of 4, sample 5 and sample 9 both
    // land on sample 1.
    for (size_t i = length; i < pcm.samples.size(); ++i) pcm.samples[i % length] += pcm.samples[i];
    pcm.samples.resize(length);
}

} // namespace pv::bake::sound
