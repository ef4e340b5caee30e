#pragma once
// Everything that art/sound/ says to bake: the voice lines, the effect recipes and the tunes,
// each named by the asset file the game plays.

#include "job.h"
#include "pcm.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pv::bake::sound {

/// A voice that lines are spoken in: a synthesiser and its voice, a speaking rate, and the sox
/// effects that give it its character (pitch, a child's formants, warmth).
struct Speaker {
    std::string name;
    std::string engine; // "festival" or "flite"
    std::string voice;
    double rate = 1.0;
    std::vector<std::string> effects;
};

/// One row of the voice table.
struct VoiceLine {
    std::string file;
    std::string words;
    std::string speaker;
    std::optional<double> limit; // seconds the scene lets it play
    std::vector<std::string> effects;
};

/// One layer of an effect recipe, started `at` seconds in and mixed at `gainDb`.
struct EffectLayer {
    double at = 0;
    double gainDb = 0;
    std::vector<std::string> recipe; // "synth ...", "notes ...", "say SPEAKER words... [then EFFECTS]"
};

/// The rows of one effect in the recipe table.
struct Effect {
    std::string file;
    double level = -24; // active RMS in dBFS
    std::vector<EffectLayer> layers;
    std::vector<std::string> master; // sox effects over the whole mix
    std::optional<double> loop;      // seconds of a seamless loop
    std::optional<double> limit;     // seconds the scene lets it play
};

enum class SoundKind { Voice, Effect, Music };

/// The General MIDI sound font that notes and tunes are rendered with.
inline constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

/// A sound to bake. `stamp` holds every input that shapes it (its rows, its speaker, the score),
/// so that an unchanged stamp means an unchanged file; `origin` is the table and line (or the
/// score) it comes from.
struct SoundSource {
    std::string file;
    SoundKind kind = SoundKind::Voice;
    std::optional<double> limit;
    std::optional<double> loop; // seconds of one pass, for a sound that loops
    std::string stamp;
    std::string origin;
    bool usesSoundFont = false; // rendered through the sound font, which is then one of its inputs
};

/// A fault of a sound source, with the file it is in.
class SourceError : public Error {
public:
    SourceError(std::filesystem::path file, const std::string& message) : Error(message), file_(std::move(file)) {}
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

/// The sound sources of one art folder, read and checked. Loading throws SourceError, naming
/// the file and line, on a row that does not parse, an unknown speaker, a file named twice or a
/// name that would leave the asset folder.
class SoundCatalog {
public:
    static SoundCatalog load(const std::filesystem::path& soundDir);

    const std::vector<SoundSource>& sources() const { return sources_; }

    /// Bakes one source into the job's first output, using the job's scratch folder. Throws
    /// Error, naming the source's table and line, when a program fails or a line cannot be
    /// made to fit its limit.
    void bake(const SoundSource& source, JobContext& context) const;

private:
    void add(SoundSource source);

    std::map<std::string, Speaker> speakers_;
    std::vector<VoiceLine> voices_;
    std::vector<Effect> effects_;
    std::vector<std::filesystem::path> scores_;
    std::vector<SoundSource> sources_;
    std::map<std::string, std::string> origins_;
};

/// Speaks `words` in a speaker's voice, with `extra` sox effects after the speaker's own; the
/// rate is multiplied by `rateFactor`. Leading and trailing silence is trimmed. `tag` keeps the
/// scratch files of several voices in one job apart.
Pcm speak(const Speaker& speaker, const std::string& words, const std::vector<std::string>& extra, double rateFactor,
          JobContext& context, const std::string& tag);

/// The sox "bend" arguments that give each syllable of `pcm` a quick rise of `cents` and a fall
/// a little below where it began: the sing-song of a laugh or a baby's babble.
std::vector<std::string> lilting(const Pcm& pcm, double cents);

} // namespace pv::bake::sound
