#pragma once
// How a kind of asset plugs into the bake.
//
// The bake turns art/ into the asset folder. Each kind of asset (pictures, fonts, particle lists,
// voices, music...) is a Kind: a name, a version and a plan function. The plan function looks at
// the art folder and adds one Job for each set of files it makes. A Job names its inputs, its
// outputs (asset names, exactly as the game loads them) and a make function that writes them.
//
// To add a kind, put a .cpp file beside the bake (for example in tools/bake/sound/, listed with
// target_sources(bake_core PRIVATE ...) in that folder's CMakeLists.txt) holding:
//
//     namespace {
//     void planVoices(pv::bake::Plan& plan) {
//         auto table = plan.art() / "sound" / "voices.table";
//         if (!std::filesystem::exists(table)) return;        // a kind tolerates a missing folder
//         for (const auto& row : ...) {
//             pv::bake::Job job;
//             job.source = table;                               // the file named when it fails
//             job.outputs = {row.name};                         // "GOOD JOB .mp3"
//             job.settings = row.words + "|" + row.speaker;     // what else decides the output
//             job.make = [row](pv::bake::JobContext& ctx) {
//                 ctx.run({"text2wave", "-o", (ctx.scratch() / "a.wav").string(), ...});
//                 ctx.run({"lame", "--quiet", ..., ctx.output(0).string()});
//             };
//             plan.add(std::move(job));
//         }
//     }
//     const pv::bake::KindRegistration voices{{"voices", 1, planVoices}};
//     } // namespace
//
// Rules the runner keeps for every kind:
// - A job runs again only when its kind's name or version, its settings, the bytes of any file
//   it read (its source, its `inputs` and whatever make() passed to dependOn) or the bake's own
//   version changed, or one of its outputs is gone. Bump the kind's version when its make()
//   changes what it writes.
// - Jobs run on all cores at once: make() may touch only its own outputs and scratch folder.
// - make() reports a failure by throwing pv::bake::Error (or letting JobContext::run throw); the
//   build then fails naming the job's source file. Outputs of a failed job are removed.
// - Two jobs that name one output fail the plan, naming both sources.
// - `needs` lists assets that the outputs refer to (a texture of a particle list); the plan
//   fails, naming the source and the name, when no job makes one of them.

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pv::bake {

/// A failure of a job or a plan; the runner adds the name of the file at fault.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What a running job may use: where its outputs go, a scratch folder of its own, and a way to
/// run outside programs. One context a job, used by one thread.
class JobContext {
public:
    virtual ~JobContext() = default;

    /// The full path of the job's output number `index`; its folder exists.
    virtual std::filesystem::path output(size_t index) = 0;
    /// Writes output number `index` whole (through a temporary file, so that no half file is left).
    virtual void write(size_t index, std::string_view bytes) = 0;
    /// An empty folder for this job alone, removed when the job ends.
    virtual std::filesystem::path scratch() = 0;
    /// Records one more file that the outputs depend on (an included drawing, a font file).
    virtual void dependOn(const std::filesystem::path& file) = 0;
    /// Runs a program (looked up on PATH) and returns what it printed; throws Error with its
    /// last lines of error output when it cannot start or exits with a failure.
    virtual std::string run(const std::vector<std::string>& argv) = 0;
    /// The art folder and the asset folder of this bake.
    virtual const std::filesystem::path& art() const = 0;
    virtual const std::filesystem::path& assets() const = 0;
};

/// One unit of work: makes `outputs` from `source` and the other inputs.
struct Job {
    std::filesystem::path source;              // the file named when this job fails
    std::vector<std::filesystem::path> inputs; // further files read, known before make()
    std::vector<std::string> outputs;          // asset names relative to the asset folder
    std::vector<std::string> needs;            // asset names the outputs refer to
    std::string settings;                      // anything else that decides the outputs
    double weight = 1;                         // rough cost; heavier jobs start first
    std::function<void(JobContext&)> make;
};

/// Gathers the jobs of all kinds. Planning runs on one thread, kind after kind.
class Plan {
public:
    virtual ~Plan() = default;
    /// The art folder being baked.
    virtual const std::filesystem::path& art() const = 0;
    /// The icon set (an icons JSON file) that drawings may name icons from; may not exist.
    virtual const std::filesystem::path& icons() const = 0;
    virtual void add(Job job) = 0;
    /// Reports a problem found while planning (a table that does not parse); the bake fails.
    virtual void fail(const std::filesystem::path& file, const std::string& message) = 0;
};

/// A kind of asset. `version` is hashed into every job of the kind.
struct Kind {
    std::string name;
    int version = 1;
    std::function<void(Plan&)> plan;
};

/// Registers a kind; planned in order of name. Returns true, so it can initialise a constant.
bool registerKind(Kind kind);
/// All registered kinds, in order of name.
std::vector<Kind> registeredKinds();

/// Registers a kind when the program starts: `const KindRegistration fonts{{"fonts", 1, planFonts}};`
struct KindRegistration {
    explicit KindRegistration(Kind kind) { registerKind(std::move(kind)); }
};

} // namespace pv::bake
