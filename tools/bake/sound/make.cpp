// How each kind of sound is made: voice lines spoken and fitted to their limits, effects mixed
// from their layers, tunes rendered and folded into loops; all levelled and encoded.

#include "catalog.h"

#include "files.h"
#include "score.h"
#include "text.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace pv::bake::sound {
namespace fs = std::filesystem;
namespace {

constexpr double kVoiceLevel = -18;   // dBFS active RMS of every voice line
constexpr double kVoiceCeiling = -2;  // sample peak before encoding leaves room for the codec
constexpr double kEffectCeiling = -3; // effects are soft
constexpr double kMusicCeiling = -2;
// A limited line is fitted this much inside its limit: the codec's padding and a breath.
constexpr double kLimitMargin = 0.12;
// The word that ends a recipe's notes or words and starts the sox effects run over them.
constexpr const char* kThen = "then";

std::string joined(const std::vector<std::string>& tokens) {
    std::string out;
    for (const std::string& t : tokens) out += (out.empty() ? "" : " ") + t;
    return out;
}

std::string formatted(double value) {
    std::ostringstream text;
    text.precision(4);
    text << value;
    return text.str();
}

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    if (!writeWhole(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        throw Error("cannot write " + path.string());
}

Pcm render(const Score& score, double tail, JobContext& context, const std::string& tag) {
    fs::path midi = context.scratch() / (tag + ".mid");
    fs::path wav = context.scratch() / (tag + ".wav");
    writeBytes(midi, toMidi(score, tail));
    context.run({"fluidsynth", "-n", "-i", "-q", "-g", "0.5", "-r", "44100", "-T", "wav", "-F", wav.string(),
                 kSoundFont, midi.string()});
    return readWav(wav);
}

/// Runs sox effects over a buffer.
Pcm soxOver(const Pcm& pcm, const std::vector<std::string>& effects, JobContext& context, const std::string& tag) {
    if (effects.empty()) return pcm;
    fs::path in = context.scratch() / (tag + "-in.wav");
    fs::path out = context.scratch() / (tag + "-out.wav");
    writeWav(in, pcm);
    std::vector<std::string> argv = {"sox", "-V1", "-R", in.string(), "-b", "16", out.string()};
    argv.insert(argv.end(), effects.begin(), effects.end());
    context.run(argv);
    return readWav(out);
}

/// Fades the first and last few milliseconds so that no file starts or stops with a click.
void softenEnds(Pcm& pcm, double inSeconds, double outSeconds) {
    size_t in = std::min(pcm.samples.size(), static_cast<size_t>(inSeconds * pcm.rate));
    size_t out = std::min(pcm.samples.size(), static_cast<size_t>(outSeconds * pcm.rate));
    for (size_t i = 0; i < in; ++i) pcm.samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i)
        pcm.samples[pcm.samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

/// notes PROGRAM STEP VELOCITY KEY...: a KEY may join keys with '+' to sound them together.
Pcm renderNotes(const std::vector<std::string>& recipe, size_t end, JobContext& context, const std::string& tag) {
    if (end < 5) throw Error("\"notes\" needs a program, a step, a velocity and notes");
    Score score;
    score.file = tag;
    score.tempo = 60; // one beat a second, so steps are in seconds
    Instrument ins;
    ins.name = "notes";
    ins.program = static_cast<int>(number(recipe[1], "a program"));
    ins.volume = 110;
    ins.reverb = 60;
    score.instruments.push_back(ins);
    double step = number(recipe[2], "a step");
    int velocity = static_cast<int>(number(recipe[3], "a velocity"));
    double at = 0;
    for (size_t i = 4; i < end; ++i) {
        std::stringstream keys(recipe[i]);
        for (std::string name; std::getline(keys, name, '+');) {
            int key = keyOf(name);
            if (key < 0) throw Error("unknown note \"" + name + "\"");
            score.notes.push_back(Note{at, std::max(step, 0.25), key, velocity, 0});
        }
        at += step;
    }
    score.bars = 1;
    score.beatsPerBar = static_cast<int>(std::ceil(at + 0.25));
    // A chime rings for about a second after its last note, then fades; mellowed a little.
    Pcm pcm = render(score, 1.5, context, tag);
    pcm.samples.resize(std::min(pcm.samples.size(), static_cast<size_t>((at + 1.1) * pcm.rate)));
    softenEnds(pcm, 0, 0.4);
    return soxOver(pcm, {"lowpass", "9000"}, context, tag + "-mellow");
}

/// Mono MP3: speech at 22.05 kHz, effects and music at 44.1 kHz. LAME's header carries the
/// encoder delay and padding, so the game's decoder plays loops without a gap.
void encode(const Pcm& pcm, JobContext& context, bool speech) {
    fs::path wav = context.scratch() / "final.wav";
    writeWav(wav, pcm);
    std::vector<std::string> argv = {"lame", "--quiet", "-m", "m", "--noreplaygain"};
    if (speech) {
        argv.insert(argv.end(), {"-V", "6", "--resample", "22.05"});
    } else {
        argv.insert(argv.end(), {"-V", "4", "--resample", "44.1"});
    }
    argv.insert(argv.end(), {wav.string(), context.output(0).string()});
    context.run(argv);
}

void bakeVoice(const VoiceLine& line, const Speaker& who, JobContext& context) {
    double factor = 1.0;
    Pcm pcm = speak(who, line.words, line.effects, factor, context, "line");
    // A line that would outlast its scene is spoken faster until it fits.
    for (int tries = 0; line.limit && pcm.seconds() > *line.limit - kLimitMargin; ++tries) {
        if (tries == 4) {
            throw Error("lasts " + formatted(pcm.seconds()) + " s and cannot be made to fit in " +
                        formatted(*line.limit) + " s");
        }
        factor *= pcm.seconds() / (*line.limit - kLimitMargin) * 1.03;
        pcm = speak(who, line.words, line.effects, factor, context, "line");
    }
    levelTo(pcm, kVoiceLevel, kVoiceCeiling);
    softenEnds(pcm, 0.01, 0.03);
    encode(pcm, context, true);
}

void bakeMusic(const fs::path& path, JobContext& context) {
    Score score = readScore(path);
    Pcm pcm = render(score, 4.0, context, "tune");
    foldTail(pcm, static_cast<size_t>(std::lround(score.seconds() * pcm.rate)));
    levelTo(pcm, score.level, kMusicCeiling);
    encode(pcm, context, false);
}

} // namespace

Pcm speak(const Speaker& speaker, const std::string& words, const std::vector<std::string>& extra, double rateFactor,
          JobContext& context, const std::string& tag) {
    fs::path text = context.scratch() / (tag + ".txt");
    fs::path raw = context.scratch() / (tag + "-spoken.wav");
    fs::path shaped = context.scratch() / (tag + "-shaped.wav");
    if (!writeWhole(text, words + "\n")) throw Error("cannot write " + text.string());
    double rate = speaker.rate * rateFactor;
    if (speaker.engine == "festival") {
        context.run({"text2wave", "-eval", "(voice_" + speaker.voice + ")", "-eval",
                     "(set! hts_engine_params (append hts_engine_params (list (list \"-r\" " + formatted(rate) + "))))",
                     text.string(), "-o", raw.string()});
    } else {
        context.run({"flite", "-voice", speaker.voice, "--setf", "duration_stretch=" + formatted(1.0 / rate), "-f",
                     text.string(), "-o", raw.string()});
    }
    // The synthesiser says nothing and makes no file for a voice that is not installed.
    std::error_code error;
    if (fs::file_size(raw, error) <= 44 || error)
        throw Error(speaker.engine + " made no speech: is its voice \"" + speaker.voice + "\" installed?");
    // The speaker's and the line's sox effects; "lilt CENTS" is ours and is applied afterwards.
    std::vector<std::string> effects = speaker.effects;
    effects.insert(effects.end(), extra.begin(), extra.end());
    double lilt = 0;
    if (auto it = std::find(effects.begin(), effects.end(), "lilt"); it != effects.end()) {
        if (it + 1 == effects.end()) throw Error("lilt takes a number of cents");
        lilt = number(*(it + 1), "lilt");
        effects.erase(it, it + 2);
    }
    // Mono at 44.1 kHz; rumble off; the speaker's character; trimmed ends; a little warmth and a
    // gentle compressor so that every line sits at one loudness.
    std::vector<std::string> argv = {"sox",   "-V1", "-R", raw.string(),    "-b",       "16", "-r",
                                     "44100", "-c",  "1",  shaped.string(), "highpass", "70"};
    argv.insert(argv.end(), effects.begin(), effects.end());
    // Trimmed after normalising, so that soft consonants at either end ("k", "t") stay.
    for (const std::string& word : sound::words("gain -n -3 silence 1 0.01 -50d reverse silence 1 0.01 -50d reverse "
                                                "bass +2 180 treble -1.5 7000 "
                                                "compand 0.01,0.15 6:-60,-60,-30,-22,-12,-12,0,-8 -2 -60 0.01"))
        argv.push_back(word);
    context.run(argv);
    Pcm pcm = readWav(shaped);
    if (lilt == 0) return pcm;
    std::vector<std::string> bends = lilting(pcm, lilt);
    if (bends.empty()) return pcm;
    fs::path lilted = context.scratch() / (tag + "-lilted.wav");
    // Headroom first: bending overshoots.
    std::vector<std::string> bend = {"sox",           "-V1",  "-R", shaped.string(), "-b", "16",
                                     lilted.string(), "gain", "-8", "bend"};
    bend.insert(bend.end(), bends.begin(), bends.end());
    context.run(bend);
    Pcm bent = readWav(lilted);
    trimQuiet(bent, -46); // the bend delays the sound a little
    return bent;
}

std::vector<std::string> lilting(const Pcm& pcm, double cents) {
    // Syllables are the runs of 10 ms frames within 16 dB of the loudest frame.
    auto frame = static_cast<size_t>(pcm.rate / 100);
    std::vector<double> energy;
    for (size_t start = 0; start + frame <= pcm.samples.size(); start += frame) {
        double sum = 0;
        for (size_t i = start; i < start + frame; ++i) sum += double(pcm.samples[i]) * pcm.samples[i];
        energy.push_back(sum / static_cast<double>(frame));
    }
    if (energy.empty()) return {};
    double floor = *std::max_element(energy.begin(), energy.end()) * 0.025;
    std::vector<std::pair<size_t, size_t>> syllables; // first and one-past-last frame
    for (size_t i = 0; i < energy.size();) {
        if (energy[i] < floor) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < energy.size() && energy[end] >= floor) ++end;
        if (!syllables.empty() && i - syllables.back().second < 3) {
            syllables.back().second = end; // a dip shorter than 30 ms is inside one syllable
        } else if (end - i >= 4) {
            syllables.emplace_back(i, end);
        }
        i = end;
    }
    // Each syllable rises quickly and falls back a little lower than it started, so that a run
    // of syllables sings up and down and drifts down as a laugh does.
    std::vector<std::string> bends;
    double cursor = 0;
    double drift = 0;
    for (auto [first, last] : syllables) {
        double start = static_cast<double>(first) / 100;
        double length = static_cast<double>(last - first) / 100;
        double up = length * 0.3;
        double down = length - up;
        double fall = cents + std::min(cents * 0.25, 120.0);
        if (drift - fall + cents < -cents * 1.5) fall = cents; // keep the drift within reach
        bends.push_back(formatted(std::max(0.0, start - cursor)) + "," + formatted(cents) + "," + formatted(up));
        bends.push_back("0," + formatted(-fall) + "," + formatted(down));
        drift += cents - fall;
        cursor = start + length;
    }
    return bends;
}

namespace {

/// One layer of an effect: sox synthesis, notes through FluidSynth, or spoken words.
Pcm makeLayer(const EffectLayer& layer, const std::map<std::string, Speaker>& speakers, JobContext& context,
              const std::string& tag) {
    const std::vector<std::string>& r = layer.recipe;
    size_t then = static_cast<size_t>(std::find(r.begin(), r.end(), kThen) - r.begin());
    std::vector<std::string> after(r.begin() + static_cast<long>(std::min(then + 1, r.size())), r.end());
    Pcm part;
    if (r[0] == "synth") {
        fs::path wav = context.scratch() / (tag + ".wav");
        std::vector<std::string> argv = {"sox", "-V1", "-R", "-n", "-r", "44100", "-c", "1", "-b", "16", wav.string()};
        argv.insert(argv.end(), r.begin(), r.end());
        context.run(argv);
        part = readWav(wav);
    } else if (r[0] == "notes") {
        part = soxOver(renderNotes(r, then, context, tag), after, context, tag);
    } else {
        std::vector<std::string> said(r.begin() + 2, r.begin() + static_cast<long>(then));
        part = speak(speakers.at(r[1]), joined(said), after, 1.0, context, tag);
        softenEnds(part, 0.005, 0.03);
    }
    return part.rate == 44100 ? part : soxOver(part, {"rate", "44100"}, context, tag + "-rate");
}

/// An effect: its layers mixed, looped or cut to its limit, levelled softly.
void bakeEffect(const Effect& effect, const std::map<std::string, Speaker>& speakers, JobContext& context) {
    Pcm mix;
    int index = 0;
    for (const EffectLayer& layer : effect.layers) {
        Pcm part = makeLayer(layer, speakers, context, "layer" + std::to_string(index++));
        mixInto(mix, part, static_cast<size_t>(std::lround(layer.at * part.rate)),
                static_cast<float>(std::pow(10.0, layer.gainDb / 20.0)));
    }
    mix = soxOver(mix, effect.master, context, "master");
    if (effect.loop) {
        foldTail(mix, static_cast<size_t>(std::lround(*effect.loop * mix.rate)));
    } else {
        if (effect.limit && mix.seconds() > *effect.limit - kLimitMargin / 2) {
            mix.samples.resize(static_cast<size_t>((*effect.limit - kLimitMargin / 2) * mix.rate));
            softenEnds(mix, 0, std::min(0.05, mix.seconds() / 3));
        }
        softenEnds(mix, 0.001, 0.01);
    }
    levelTo(mix, effect.level, kEffectCeiling);
    encode(mix, context, false);
}

} // namespace

void SoundCatalog::bake(const SoundSource& source, JobContext& context) const {
    try {
        if (source.kind == SoundKind::Voice) {
            const VoiceLine& line = *std::find_if(voices_.begin(), voices_.end(),
                                                  [&](const VoiceLine& v) { return v.file == source.file; });
            bakeVoice(line, speakers_.at(line.speaker), context);
        } else if (source.kind == SoundKind::Music) {
            for (const fs::path& path : scores_) {
                if (readScore(path).file == source.file) bakeMusic(path, context);
            }
        } else {
            bakeEffect(
                *std::find_if(effects_.begin(), effects_.end(), [&](const Effect& e) { return e.file == source.file; }),
                speakers_, context);
        }
    } catch (const Error& e) {
        throw Error(source.origin + ": \"" + source.file + "\": " + e.what());
    }
}

} // namespace pv::bake::sound
