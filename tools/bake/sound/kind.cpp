// The sound kind of the bake: every voice line, effect and tune that art/sound/ names is one
// job, so that editing one line bakes that line again and nothing else.

#include "catalog.h"
#include "job.h"

#include <memory>

namespace pv::bake::sound {
namespace {

// Raise when the way sounds are made changes, so that every sound is baked again.
constexpr int kVersion = 5;

double weight(SoundKind kind) {
    switch (kind) {
    case SoundKind::Music: return 40;
    case SoundKind::Voice: return 2;
    case SoundKind::Effect: return 1;
    }
    return 1;
}

void planSounds(Plan& plan) {
    const std::filesystem::path folder = plan.art() / "sound";
    if (!std::filesystem::is_directory(folder)) return;
    std::shared_ptr<const SoundCatalog> catalog;
    try {
        catalog = std::make_shared<const SoundCatalog>(SoundCatalog::load(folder));
    } catch (const SourceError& e) {
        plan.fail(e.file(), e.what());
        return;
    }
    for (const SoundSource& source : catalog->sources()) {
        // The job names no source file: the runner would hash the whole table into every line,
        // and one edit would bake them all. The stamp holds the line instead, and errors name
        // the table and line themselves.
        Job job;
        job.outputs = {source.file};
        job.settings = source.stamp;
        job.weight = weight(source.kind);
        if (source.usesSoundFont) job.inputs = {kSoundFont};
        job.make = [catalog, &source](JobContext& context) { catalog->bake(source, context); };
        plan.add(std::move(job));
    }
}

const KindRegistration sounds{{"sounds", kVersion, planSounds}};

} // namespace
} // namespace pv::bake::sound
