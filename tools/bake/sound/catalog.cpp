#include "catalog.h"

#include "process.h"
#include "score.h"
#include "table.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

namespace pv::bake::sound {
namespace fs = std::filesystem;
namespace {

// Raised whenever the way sounds are made changes, so that every sound is baked again.
constexpr const char* kPipeline = "sound-pipeline 3";
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

constexpr double kVoiceLevel = -18;   // dBFS active RMS of every voice line
constexpr double kVoiceCeiling = -2;  // sample peak before encoding leaves room for the codec
constexpr double kEffectCeiling = -3; // effects are soft
constexpr double kMusicCeiling = -2;
// A limited line is fitted this much inside its limit: the codec's padding and a breath.
constexpr double kLimitMargin = 0.12;

std::string joined(const std::vector<std::string>& tokens) {
    std::string out;
    for (const std::string& t : tokens) out += (out.empty() ? "" : " ") + t;
    return out;
}

std::string rowText(const Table::Row& row) {
    std::string text;
    for (const std::string& cell : row.cells) text += cell + '\t';
    return text;
}

std::vector<std::string> effectsCell(const std::string& cell) {
    return cell == "-" ? std::vector<std::string>{} : words(cell);
}

std::string formatted(double value) {
    std::ostringstream text;
    text.precision(4);
    text << value;
    return text.str();
}

/// A scratch folder name for a sound: its file name with anything unusual replaced.
std::string scratchName(const std::string& file) {
    std::string name;
    for (char c : file) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name + "-" + std::to_string(std::hash<std::string>{}(file) % 100000);
}

Pcm renderNotes(const std::vector<std::string>& recipe, size_t end, const fs::path& work, int index) {
    // notes PROGRAM STEP VELOCITY KEY...: KEY may join keys with '+' to sound them together.
    if (end < 5) throw SoundError("\"notes\" needs a program, a step, a velocity and notes");
    Score score;
    score.file = "notes";
    score.tempo = 60;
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
            if (key < 0) throw SoundError("unknown note \"" + name + "\"");
            score.notes.push_back(Note{at, std::max(step, 0.25), key, velocity, 0});
        }
        at += step;
    }
    score.bars = 1;
    score.beatsPerBar = static_cast<int>(std::ceil(at + 0.25));
    fs::path midi = work / ("notes" + std::to_string(index) + ".mid");
    fs::path wav = work / ("notes" + std::to_string(index) + ".wav");
    std::vector<std::uint8_t> bytes = toMidi(score, 1.5);
    std::ofstream(midi, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    run({"fluidsynth", "-n", "-i", "-q", "-g", "0.8", "-r", "44100", "-T", "wav", "-F", wav.string(), kSoundFont,
         midi.string()});
    return readWav(wav);
}

/// Runs sox effects over a buffer.
Pcm soxOver(const Pcm& pcm, const std::vector<std::string>& effects, const fs::path& work, const std::string& tag) {
    if (effects.empty()) return pcm;
    fs::path in = work / (tag + "-in.wav");
    fs::path out = work / (tag + "-out.wav");
    writeWav(in, pcm);
    std::vector<std::string> argv = {"sox", "-V1", in.string(), "-b", "16", out.string()};
    argv.insert(argv.end(), effects.begin(), effects.end());
    run(argv);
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

void encode(const Pcm& pcm, const fs::path& target, const fs::path& work, bool speech) {
    fs::path wav = work / "final.wav";
    fs::path mp3 = work / "final.mp3";
    writeWav(wav, pcm);
    std::vector<std::string> argv = {"lame", "--quiet", "-m", "m", "--noreplaygain"};
    if (speech) {
        argv.insert(argv.end(), {"-V", "6", "--resample", "22.05"});
    } else {
        argv.insert(argv.end(), {"-V", "4", "--resample", "44.1"});
    }
    argv.insert(argv.end(), {wav.string(), mp3.string()});
    run(argv);
    fs::create_directories(target.parent_path());
    fs::path temporary = target;
    temporary += ".part";
    fs::copy_file(mp3, temporary, fs::copy_options::overwrite_existing);
    fs::rename(temporary, target);
}

} // namespace

Pcm speak(const Speaker& speaker, const std::string& words, const std::vector<std::string>& extra, double rateFactor,
          const fs::path& workDir) {
    fs::path text = workDir / "words.txt";
    fs::path raw = workDir / "spoken.wav";
    fs::path shaped = workDir / "shaped.wav";
    std::ofstream(text) << words << '\n';
    double rate = speaker.rate * rateFactor;
    if (speaker.engine == "festival") {
        run({"text2wave", "-eval", "(voice_" + speaker.voice + ")", "-eval",
             "(set! hts_engine_params (append hts_engine_params (list (list \"-r\" " + formatted(rate) + "))))",
             text.string(), "-o", raw.string()});
    } else if (speaker.engine == "flite") {
        run({"flite", "-voice", speaker.voice, "--setf", "duration_stretch=" + formatted(1.0 / rate), "-f",
             text.string(), "-o", raw.string()});
    } else {
        throw SoundError("unknown speech engine \"" + speaker.engine + "\"");
    }
    // Mono at 44.1 kHz; rumble off; the speaker's character; trimmed ends; a little warmth.
    std::vector<std::string> argv = {"sox", "-V1", raw.string(),    "-b",       "16", "-r", "44100",
                                     "-c",  "1",   shaped.string(), "highpass", "70"};
    argv.insert(argv.end(), speaker.effects.begin(), speaker.effects.end());
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.insert(argv.end(), {"silence",
                             "1",
                             "0.015",
                             "-40d",
                             "reverse",
                             "silence",
                             "1",
                             "0.015",
                             "-40d",
                             "reverse",
                             "bass",
                             "+2",
                             "180",
                             "treble",
                             "-1.5",
                             "7000",
                             "compand",
                             "0.01,0.15",
                             "6:-60,-60,-30,-22,-12,-12,0,-8",
                             "-2",
                             "-60",
                             "0.01",
                             "rate",
                             "44100"});
    run(argv);
    return readWav(shaped);
}

SoundCatalog SoundCatalog::load(const fs::path& soundDir) {
    SoundCatalog catalog;

    Table speakers = Table::read(soundDir / "speakers.tsv", {"speaker", "engine", "voice", "rate", "effects"});
    std::map<std::string, std::string> speakerRows;
    for (const Table::Row& row : speakers.rows()) {
        Speaker s;
        s.name = speakers.cell(row, "speaker");
        s.engine = speakers.cell(row, "engine");
        s.voice = speakers.cell(row, "voice");
        if (s.engine != "festival" && s.engine != "flite")
            throw speakers.error(row, "engine must be festival or flite, not \"" + s.engine + "\"");
        try {
            s.rate = number(speakers.cell(row, "rate"), "rate");
        } catch (const SoundError& e) {
            throw speakers.error(row, e.what());
        }
        s.effects = effectsCell(speakers.cell(row, "effects"));
        if (catalog.speakers_.count(s.name)) throw speakers.error(row, "speaker \"" + s.name + "\" is defined twice");
        speakerRows[s.name] = rowText(row);
        catalog.speakers_[s.name] = s;
    }
    auto knownSpeaker = [&](const Table& table, const Table::Row& row, const std::string& name) {
        if (!catalog.speakers_.count(name)) throw table.error(row, "unknown speaker \"" + name + "\"");
    };
    auto origin = [](const Table& table, const Table::Row& row) {
        return table.path().filename().string() + ":" + std::to_string(row.line);
    };

    Table voices = Table::read(soundDir / "voices.tsv", {"file", "words", "speaker", "limit", "effects"});
    for (const Table::Row& row : voices.rows()) {
        VoiceLine line;
        line.file = voices.cell(row, "file");
        line.words = voices.cell(row, "words");
        line.speaker = voices.cell(row, "speaker");
        knownSpeaker(voices, row, line.speaker);
        if (line.words == "-") throw voices.error(row, "a voice line needs words");
        const std::string& limit = voices.cell(row, "limit");
        try {
            if (limit != "-") line.limit = number(limit, "limit");
        } catch (const SoundError& e) {
            throw voices.error(row, e.what());
        }
        line.effects = effectsCell(voices.cell(row, "effects"));
        SoundSource source{line.file,
                           SoundKind::Voice,
                           line.limit,
                           false,
                           std::string(kPipeline) + "\n" + rowText(row) + "\n" + speakerRows[line.speaker],
                           origin(voices, row)};
        catalog.voices_.push_back(line);
        try {
            catalog.add(source);
        } catch (const SoundError& e) {
            throw voices.error(row, e.what());
        }
    }

    Table effects = Table::read(soundDir / "effects.tsv", {"file", "level", "at", "gain", "recipe"});
    std::map<std::string, size_t> effectIndex;
    std::map<std::string, std::string> effectStamps;
    std::map<std::string, std::string> effectOrigins;
    for (const Table::Row& row : effects.rows()) {
        const std::string& file = effects.cell(row, "file");
        try {
            auto [it, fresh] = effectIndex.try_emplace(file, catalog.effects_.size());
            if (fresh) {
                catalog.effects_.push_back(Effect{file, -24, {}, {}, {}, {}});
                effectOrigins[file] = origin(effects, row);
            }
            Effect& effect = catalog.effects_[it->second];
            if (const std::string& level = effects.cell(row, "level"); level != "-" && level != "\"")
                effect.level = number(level, "level");
            std::vector<std::string> recipe = words(effects.cell(row, "recipe"));
            if (recipe.empty() || recipe[0] == "-") throw SoundError("a row needs a recipe");
            effectStamps[file] += rowText(row) + "\n";
            if (recipe[0] == "loop" || recipe[0] == "limit") {
                if (recipe.size() != 2) throw SoundError(recipe[0] + " takes one number of seconds");
                double seconds = number(recipe[1], recipe[0]);
                (recipe[0] == "loop" ? effect.loop : effect.limit) = seconds;
            } else if (recipe[0] == "master") {
                effect.master.assign(recipe.begin() + 1, recipe.end());
            } else if (recipe[0] == "synth" || recipe[0] == "notes" || recipe[0] == "say") {
                if (recipe[0] == "say") {
                    if (recipe.size() < 3) throw SoundError("\"say\" needs a speaker and words");
                    knownSpeaker(effects, row, recipe[1]);
                    effectStamps[file] += speakerRows[recipe[1]] + "\n";
                }
                EffectLayer layer;
                const std::string& at = effects.cell(row, "at");
                const std::string& gain = effects.cell(row, "gain");
                layer.at = at == "-" ? 0 : number(at, "at");
                layer.gainDb = gain == "-" ? 0 : number(gain, "gain");
                layer.recipe = std::move(recipe);
                effect.layers.push_back(std::move(layer));
            } else {
                throw SoundError("unknown recipe \"" + recipe[0] + "\"");
            }
        } catch (const SoundError& e) {
            throw effects.error(row, e.what());
        }
    }
    for (const Effect& effect : catalog.effects_) {
        if (effect.layers.empty())
            throw SoundError(effectOrigins[effect.file] + ": effect \"" + effect.file + "\" has no layer");
        catalog.add(SoundSource{effect.file, SoundKind::Effect, effect.limit, effect.loop.has_value(),
                                std::string(kPipeline) + "\n" + effectStamps[effect.file], effectOrigins[effect.file]});
    }

    std::vector<fs::path> scores;
    if (fs::is_directory(soundDir / "music")) {
        for (const fs::directory_entry& entry : fs::directory_iterator(soundDir / "music"))
            if (entry.path().extension() == ".score") scores.push_back(entry.path());
    }
    std::sort(scores.begin(), scores.end());
    for (const fs::path& path : scores) {
        Score score = readScore(path);
        catalog.scores_.push_back(path);
        catalog.add(SoundSource{score.file,
                                SoundKind::Music,
                                {},
                                true,
                                std::string(kPipeline) + "\n" + readText(path),
                                "music/" + path.filename().string()});
    }
    return catalog;
}

void SoundCatalog::add(SoundSource source) {
    fs::path name(source.file);
    bool escapes = name.is_absolute() || source.file.empty() || source.file.back() == '/';
    for (const fs::path& part : name) escapes = escapes || part == ".." || part == ".";
    if (escapes) throw SoundError("\"" + source.file + "\" is not a file name inside the asset folder");
    if (name.extension() != ".mp3" && name.has_extension())
        throw SoundError("\"" + source.file + "\" must be an MP3 (or have no extension)");
    auto [it, fresh] = origins_.try_emplace(source.file, source.origin);
    if (!fresh) throw SoundError("\"" + source.file + "\" is named twice, also at " + it->second);
    sources_.push_back(std::move(source));
}

void SoundCatalog::bake(const SoundSource& source, const fs::path& outDir, const fs::path& workDir) const {
    fs::path work = workDir / scratchName(source.file);
    fs::create_directories(work);
    fs::path target = outDir / source.file;
    try {
        if (source.kind == SoundKind::Voice) {
            auto line =
                std::find_if(voices_.begin(), voices_.end(), [&](const VoiceLine& v) { return v.file == source.file; });
            const Speaker& who = speakers_.at(line->speaker);
            double factor = 1.0;
            Pcm pcm = speak(who, line->words, line->effects, factor, work);
            // A line that would outlast its scene is spoken faster until it fits.
            for (int tries = 0; line->limit && pcm.seconds() > *line->limit - kLimitMargin; ++tries) {
                if (tries == 4) {
                    throw SoundError("lasts " + formatted(pcm.seconds()) + " s and cannot be made to fit in " +
                                     formatted(*line->limit) + " s");
                }
                factor *= pcm.seconds() / (*line->limit - kLimitMargin) * 1.03;
                pcm = speak(who, line->words, line->effects, factor, work);
            }
            levelTo(pcm, kVoiceLevel, kVoiceCeiling);
            softenEnds(pcm, 0.004, 0.03);
            encode(pcm, target, work, true);
        } else if (source.kind == SoundKind::Effect) {
            auto effect =
                std::find_if(effects_.begin(), effects_.end(), [&](const Effect& e) { return e.file == source.file; });
            Pcm mix;
            int index = 0;
            for (const EffectLayer& layer : effect->layers) {
                const std::vector<std::string>& r = layer.recipe;
                size_t bar = static_cast<size_t>(std::find(r.begin(), r.end(), "|") - r.begin());
                std::vector<std::string> after(r.begin() + static_cast<long>(std::min(bar + 1, r.size())), r.end());
                Pcm part;
                std::string tag = "layer" + std::to_string(index);
                if (r[0] == "synth") {
                    fs::path wav = work / (tag + ".wav");
                    std::vector<std::string> argv = {"sox", "-V1", "-n", "-r", "44100",
                                                     "-c",  "1",   "-b", "16", wav.string()};
                    argv.insert(argv.end(), r.begin(), r.end());
                    run(argv);
                    part = readWav(wav);
                } else if (r[0] == "notes") {
                    part = renderNotes(r, bar, work, index);
                    after.insert(after.end(), {"reverse", "silence", "1", "0.01", "-60d", "reverse"});
                    part = soxOver(part, after, work, tag);
                } else {
                    std::vector<std::string> said(r.begin() + 2, r.begin() + static_cast<long>(bar));
                    part = speak(speakers_.at(r[1]), joined(said), after, 1.0, work);
                }
                if (part.rate != 44100) part = soxOver(part, {"rate", "44100"}, work, tag + "-rate");
                mix.rate = 44100;
                mixInto(mix, part, static_cast<size_t>(std::lround(layer.at * 44100)),
                        static_cast<float>(std::pow(10.0, layer.gainDb / 20.0)));
                ++index;
            }
            mix = soxOver(mix, effect->master, work, "master");
            if (effect->loop) {
                foldTail(mix, static_cast<size_t>(std::lround(*effect->loop * mix.rate)));
            } else {
                if (effect->limit && mix.seconds() > *effect->limit) {
                    mix.samples.resize(static_cast<size_t>(*effect->limit * mix.rate * 0.92));
                    softenEnds(mix, 0, std::min(0.05, mix.seconds() / 3));
                }
                softenEnds(mix, 0.001, 0.01);
            }
            levelTo(mix, effect->level, kEffectCeiling);
            encode(mix, target, work, false);
        } else {
            auto path = std::find_if(scores_.begin(), scores_.end(),
                                     [&](const fs::path& p) { return readScore(p).file == source.file; });
            Score score = readScore(*path);
            fs::path midi = work / "tune.mid";
            fs::path wav = work / "tune.wav";
            std::vector<std::uint8_t> bytes = toMidi(score, 4.0);
            std::ofstream(midi, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            run({"fluidsynth", "-n", "-i", "-q", "-g", "0.5", "-r", "44100", "-T", "wav", "-F", wav.string(),
                 kSoundFont, midi.string()});
            Pcm pcm = readWav(wav);
            foldTail(pcm, static_cast<size_t>(std::lround(score.seconds() * pcm.rate)));
            levelTo(pcm, score.level, kMusicCeiling);
            encode(pcm, target, work, false);
        }
    } catch (const SoundError& e) {
        throw SoundError(source.origin + ": \"" + source.file + "\": " + e.what());
    }
    fs::remove_all(work);
}

int bakeChanged(const SoundCatalog& catalog, const BakeFolders& folders, int jobs, bool verbose) {
    fs::path stamps = folders.work / "stamps";
    fs::create_directories(stamps);
    auto stampPath = [&](const SoundSource& s) { return stamps / (scratchName(s.file) + ".stamp"); };
    std::vector<const SoundSource*> stale;
    for (const SoundSource& source : catalog.sources()) {
        std::string before;
        if (fs::exists(stampPath(source))) before = readText(stampPath(source));
        if (before != source.stamp || !fs::exists(folders.out / source.file)) stale.push_back(&source);
    }
    std::atomic<size_t> next{0};
    std::mutex lock;
    std::vector<std::string> failures;
    auto worker = [&] {
        for (size_t i; (i = next++) < stale.size();) {
            const SoundSource& source = *stale[i];
            try {
                fs::remove(stampPath(source));
                catalog.bake(source, folders.out, folders.work / "scratch");
                std::ofstream(stampPath(source), std::ios::binary) << source.stamp;
                if (verbose) {
                    std::lock_guard<std::mutex> guard(lock);
                    std::cout << "baked " << source.file << '\n';
                }
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> guard(lock);
                failures.emplace_back(e.what());
            }
        }
    };
    std::vector<std::jthread> threads;
    for (int t = 0; t < std::max(1, jobs); ++t) threads.emplace_back(worker);
    threads.clear();
    if (!failures.empty()) {
        std::sort(failures.begin(), failures.end());
        std::string message;
        for (const std::string& f : failures) message += f + "\n";
        throw SoundError(message);
    }
    return static_cast<int>(stale.size());
}

} // namespace pv::bake::sound
