#pragma once
// Everything that art/sound/ says to bake: the voice lines, the effect recipes and the tunes,
// each named by the asset file the game plays.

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
    std::vector<std::string> recipe; // "synth ...", "notes ...", "say SPEAKER words... [| effects]"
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

/// A sound to bake. `stamp` holds every input that shapes it, so that an unchanged stamp means
/// an unchanged file; `origin` is the table and line (or score) it comes from.
struct SoundSource {
    std::string file;
    SoundKind kind = SoundKind::Voice;
    std::optional<double> limit;
    bool loops = false;
    std::string stamp;
    std::string origin;
};

/// The sound sources of one art folder, read and checked. Loading fails, naming the file and
/// line, on a row that does not parse, an unknown speaker, a file named twice or a name that
/// would leave the asset folder.
class SoundCatalog {
public:
    static SoundCatalog load(const std::filesystem::path& soundDir);

    const std::vector<SoundSource>& sources() const { return sources_; }
    const std::vector<VoiceLine>& voices() const { return voices_; }
    const Speaker& speaker(const std::string& name) const { return speakers_.at(name); }

    /// Bakes one source into `outDir` (under its own file name), using `workDir` as scratch.
    /// The finished MP3 replaces any old one at once, so a reader never sees half a file.
    void bake(const SoundSource& source, const std::filesystem::path& outDir,
              const std::filesystem::path& workDir) const;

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
/// rate is multiplied by `rateFactor`. Leading and trailing silence is trimmed.
Pcm speak(const Speaker& speaker, const std::string& words, const std::vector<std::string>& extra, double rateFactor,
          const std::filesystem::path& workDir);

/// Where the bake keeps its scratch files and the stamps of what it baked.
struct BakeFolders {
    std::filesystem::path out;
    std::filesystem::path work;
};

/// Bakes every source whose output is missing or whose stamp changed, on `jobs` threads.
/// Returns the number baked; throws SoundError listing every source that failed.
int bakeChanged(const SoundCatalog& catalog, const BakeFolders& folders, int jobs, bool verbose);

} // namespace pv::bake::sound
