/*
 * Plans the jobs, makes those that are out of date on several threads and keeps a manifest for the
 * next bake. bake() lets the kinds add jobs to a Planner, checks the plan as a whole and compares
 * each job with its Record. A stale job runs with its own Context, which gives it output paths, a
 * scratch folder and a place to report further files it read. A planning error ends the bake
 * before any output is touched, while a failing job loses its own outputs and the others carry on.
 */
#include "runner.h"

#include "files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace pv::bake {

namespace fs = std::filesystem;

namespace {

/// Content hashes of files, each file read once a bake however many jobs name it.
class HashCache {
public:
    std::string of(const fs::path& file) {
        // Different spellings of one path, such as a/./b and a/b, share an entry.
        std::string key = file.lexically_normal().string();
        {
            std::lock_guard lock(mutex_);
            if (auto it = hashes_.find(key); it != hashes_.end()) return it->second;
        }
        // Hashed without the lock, so a long read does not hold up the other workers. If another
        // thread stored the same file meanwhile, emplace keeps that entry.
        std::string hash = hashFile(file);
        std::lock_guard lock(mutex_);
        hashes_.emplace(key, hash);
        return hash;
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> hashes_;
};

/// What the last bakes made: for each job, keyed by its first output, the hash of its
/// settings, the hashes of the files it read and its outputs.
struct Record {
    std::string settingsHash;
    std::map<std::string, std::string> inputs;
    std::vector<std::string> outputs;
};

// No manifest, one that does not parse, or one from another bake version gives an empty map, and
// then every job counts as out of date.
std::map<std::string, Record> loadManifest(const fs::path& file) {
    std::map<std::string, Record> records;
    auto text = readText(file);
    if (!text) return records;
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || json.value("version", "") != kBakeVersion || !json.contains("jobs")) return records;
    for (auto& [key, value] : json["jobs"].items()) {
        Record r;
        r.settingsHash = value.value("settings", "");
        for (auto& [path, hash] : value["inputs"].items()) r.inputs[path] = hash.get<std::string>();
        r.outputs = value["outputs"].get<std::vector<std::string>>();
        records[key] = std::move(r);
    }
    return records;
}

void saveManifest(const fs::path& file, const std::map<std::string, Record>& records) {
    nlohmann::json jobs = nlohmann::json::object();
    for (const auto& [key, r] : records) {
        jobs[key] = {{"settings", r.settingsHash}, {"inputs", r.inputs}, {"outputs", r.outputs}};
    }
    nlohmann::json json = {{"version", kBakeVersion}, {"jobs", jobs}};
    writeWhole(file, json.dump(1));
}

/// A job with what the runner works out about it.
struct Planned {
    Job job;
    std::string kind;
    std::string key;          // its first output
    std::string settingsHash; // of kind, version and settings
};

// Collects the jobs and errors of the planning stage. planAll() has to come first, as it sets the
// kind that add() reads; check() needs the full list.
class Planner final : public Plan {
public:
    Planner(const Options& options, std::vector<std::string>& errors) : options_(options), errors_(errors) {}

    const fs::path& art() const override { return options_.art; }
    const fs::path& icons() const override { return options_.icons; }
    void add(Job job) override {
        Planned p;
        p.kind = kind_->name;
        // Kind name and version are hashed along with the settings, so raising a kind's version
        // remakes its jobs though nothing else changed.
        p.settingsHash = hashText(kind_->name + "\n" + std::to_string(kind_->version) + "\n" + job.settings);
        if (job.outputs.empty()) {
            fail(job.source, "a job of kind " + kind_->name + " makes nothing");
            return;
        }
        p.key = job.outputs.front();
        p.job = std::move(job);
        jobs_.push_back(std::move(p));
    }
    void fail(const fs::path& file, const std::string& message) override {
        errors_.push_back(describe(options_.art, file) + ": " + message);
    }

    void planAll(const std::vector<Kind>& kinds) {
        for (const auto& kind : kinds) {
            kind_ = &kind;
            try {
                kind.plan(*this);
            } catch (const std::exception& e) {
                // A kind that throws leaves one error here, the jobs it had added stay, and the
                // next kind is still planned.
                errors_.push_back("planning " + kind.name + ": " + e.what());
            }
        }
        kind_ = nullptr;
    }

    /// Fails the plan for two jobs with one output, or a needed asset that no job makes.
    void check() {
        std::map<std::string, const Planned*> owner;
        for (const auto& p : jobs_) {
            for (const auto& name : p.job.outputs) {
                auto [it, fresh] = owner.emplace(name, &p);
                if (!fresh) {
                    errors_.push_back("two sources make \"" + name +
                                      "\": " + describe(options_.art, it->second->job.source) + " and " +
                                      describe(options_.art, p.job.source));
                }
            }
        }
        // A second pass, because a job may need an output of one planned later. It checks that the
        // asset has a maker; it does not order the jobs.
        for (const auto& p : jobs_) {
            for (const auto& name : p.job.needs) {
                if (!owner.contains(name)) {
                    errors_.push_back(describe(options_.art, p.job.source) + ": needs \"" + name +
                                      "\", which nothing makes");
                }
            }
        }
    }

    // bake() keeps pointers to these elements, so no job may be added once it has them.
    std::vector<Planned>& jobs() { return jobs_; }

private:
    const Options& options_;
    std::vector<std::string>& errors_;
    const Kind* kind_ = nullptr;
    std::vector<Planned> jobs_;
};

class Context final : public JobContext {
public:
    Context(const Options& options, const Planned& planned, fs::path scratchRoot)
        : options_(options), planned_(planned), scratchRoot_(std::move(scratchRoot)) {}
    ~Context() override {
        // The error code keeps remove_all from throwing out of the destructor when the folder
        // cannot be removed.
        std::error_code ec;
        if (!scratch_.empty()) fs::remove_all(scratch_, ec);
    }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    fs::path output(size_t index) override {
        // at() throws for an index past the job's outputs, which fails the job. Output names may
        // hold folders, hence the next line.
        fs::path path = options_.assets / planned_.job.outputs.at(index);
        fs::create_directories(path.parent_path());
        return path;
    }
    void write(size_t index, std::string_view bytes) override {
        if (!writeWhole(output(index), bytes)) throw Error("cannot write " + planned_.job.outputs.at(index));
    }
    fs::path scratch() override {
        // Made on first use, so a job without scratch files costs no folder. The folder belongs to
        // the worker and may hold leftovers of an interrupted bake, so it is emptied first.
        if (scratch_.empty()) {
            scratch_ = scratchRoot_;
            fs::remove_all(scratch_);
            fs::create_directories(scratch_);
        }
        return scratch_;
    }
    void dependOn(const fs::path& file) override { discovered_.push_back(file); }
    std::string run(const std::vector<std::string>& argv) override { return runProgram(argv, scratch()); }
    const fs::path& art() const override { return options_.art; }
    const fs::path& assets() const override { return options_.assets; }

    const std::vector<fs::path>& discovered() const { return discovered_; }

private:
    const Options& options_;
    const Planned& planned_;
    fs::path scratchRoot_;
    fs::path scratch_;
    std::vector<fs::path> discovered_;
};

/// Every file a job read, by its normal path.
std::vector<fs::path> declaredInputs(const Job& job) {
    std::vector<fs::path> files;
    if (!job.source.empty()) files.push_back(job.source);
    files.insert(files.end(), job.inputs.begin(), job.inputs.end());
    return files;
}

// The cheap comparisons come first and the hashing after them. The declared inputs must be in the
// record, so a palette that has just appeared counts as a change; then the recorded files, which
// include those the job found while running, must still have their hashes.
bool upToDate(const Planned& p, const Record* r, HashCache& hashes, const fs::path& assets) {
    if (!r || r->settingsHash != p.settingsHash || r->outputs != p.job.outputs) return false;
    for (const auto& file : declaredInputs(p.job)) {
        if (!r->inputs.contains(file.lexically_normal().string())) return false;
    }
    for (const auto& [file, hash] : r->inputs) {
        if (hashes.of(file) != hash) return false;
    }
    // An output deleted by hand is made again even when no input changed.
    return std::ranges::all_of(p.job.outputs, [&](const auto& name) { return fs::exists(assets / name); });
}

} // namespace

Report bake(Options options) {
    auto started = std::chrono::steady_clock::now();
    if (!options.log) options.log = [](const std::string& line) { std::cerr << line << '\n'; };
    // Assets in out/assets give a state folder out/assets.state beside them, apart from the baked
    // files.
    if (options.state.empty())
        options.state = options.assets.parent_path() / (options.assets.filename().string() + ".state");
    // hardware_concurrency() may answer 0, hence the floor of one.
    if (options.threads == 0) options.threads = std::max(1u, std::thread::hardware_concurrency());

    Report report;
    auto finish = [&]() -> Report {
        report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // A fault in a shared drawing fails every row of its family the same way: say it once.
        std::map<std::string, int> seen;
        for (const auto& e : report.errors) ++seen[e];
        std::set<std::string> said;
        for (const auto& e : report.errors) {
            if (!said.insert(e).second) continue;
            // Three equal errors are logged once with "(and 2 more alike)"; report.errors keeps
            // all three.
            int more = seen[e] - 1;
            options.log("bake: " + e + (more ? " (and " + std::to_string(more) + " more alike)" : ""));
        }
        return report;
    };
    if (!fs::is_directory(options.art)) {
        report.errors.push_back(options.art.string() + ": no art folder there");
        return finish();
    }
    std::error_code ec;
    fs::create_directories(options.assets, ec);
    fs::create_directories(options.state, ec);

    Planner planner(options, report.errors);
    planner.planAll(options.kinds ? *options.kinds : registeredKinds());
    planner.check();
    auto& jobs = planner.jobs();
    report.planned = jobs.size();
    // Stops before anything is removed: if a kind failed to plan, the outputs it makes would look
    // like leftovers below.
    if (!report.ok()) return finish();

    const fs::path manifestFile = options.state / "manifest.json";
    auto previous = loadManifest(manifestFile);
    HashCache hashes;

    // What to make, in the order planned.
    std::vector<Planned*> todo;
    std::map<std::string, Record> next;
    for (auto& p : jobs) {
        auto it = previous.find(p.key);
        const Record* r = it == previous.end() ? nullptr : &it->second;
        if (upToDate(p, r, hashes, options.assets)) {
            // The old record is carried over, or the next bake would make this job again.
            next[p.key] = *r;
            ++report.upToDate;
        } else {
            todo.push_back(&p);
        }
    }

    // Long jobs first, so that the last ones to finish are short.
    std::stable_sort(todo.begin(), todo.end(),
                     [](const Planned* a, const Planned* b) { return a->job.weight > b->job.weight; });

    // Outputs that no job of this plan makes any more.
    std::set<std::string> planned;
    for (const auto& p : jobs) planned.insert(p.job.outputs.begin(), p.job.outputs.end());
    for (const auto& [key, r] : previous) {
        for (const auto& name : r.outputs) {
            if (!planned.contains(name) && fs::remove(options.assets / name, ec)) ++report.removed;
        }
    }

    std::mutex mutex; // guards `next` and report.errors while jobs run
    std::atomic<size_t> cursor{0};
    std::atomic<size_t> made{0};
    auto worker = [&](unsigned workerIndex) {
        // The atomic cursor hands each index to one worker, which takes the next job as soon as it
        // is free.
        for (size_t i = cursor++; i < todo.size(); i = cursor++) {
            const Planned& p = *todo[i];
            std::string failure;
            Record record;
            {
                // The context ends with this block, so the scratch folder is cleared before the
                // worker waits for the lock.
                Context ctx(options, p, options.state / "scratch" / std::to_string(workerIndex));
                try {
                    p.job.make(ctx);
                    for (const auto& name : p.job.outputs) {
                        if (!fs::exists(options.assets / name)) throw Error("did not make \"" + name + "\"");
                    }
                } catch (const std::exception& e) {
                    failure = e.what();
                }
                if (failure.empty()) {
                    record.settingsHash = p.settingsHash;
                    record.outputs = p.job.outputs;
                    for (const auto& file : declaredInputs(p.job))
                        record.inputs[file.lexically_normal().string()] = hashes.of(file);
                    for (const auto& file : ctx.discovered())
                        record.inputs[file.lexically_normal().string()] = hashes.of(file);
                }
            }
            std::lock_guard lock(mutex);
            if (failure.empty()) {
                next[p.key] = std::move(record);
                ++made;
            } else {
                // Half-made outputs are removed, and no record goes into `next`, so the following
                // bake tries the job again.
                std::error_code rmError;
                for (const auto& name : p.job.outputs) fs::remove(options.assets / name, rmError);
                report.errors.push_back(describe(options.art, p.job.source) + ": " + failure);
            }
        }
    };
    {
        std::vector<std::jthread> pool;
        // Three jobs and eight threads give three workers; with nothing to do there are none.
        unsigned count = static_cast<unsigned>(std::min<size_t>(options.threads, todo.size()));
        for (unsigned t = 0; t < count; ++t) pool.emplace_back(worker, t);
    }
    // The jthreads joined at the end of the block above, so `made`, `next` and the errors are
    // final and can be read without the lock.
    report.made = made;
    saveManifest(manifestFile, next);
    fs::remove_all(options.state / "scratch", ec);
    return finish();
}

} // namespace pv::bake
