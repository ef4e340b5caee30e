#pragma once
// Runs the bake: plans every kind's jobs, checks the plan, makes what changed on all cores and
// keeps a manifest of what each output was made from.

#include "job.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pv::bake {

struct Options {
    std::filesystem::path art;    // the sources
    std::filesystem::path assets; // where the outputs go
    std::filesystem::path state;  // the manifest and scratch folders; empty: beside `assets`
    std::filesystem::path icons;  // the icon set's icons JSON; may not exist
    unsigned threads = 0;         // 0: one a core
    /// The kinds to plan; nothing: every registered kind.
    std::optional<std::vector<Kind>> kinds;
    /// Where progress and errors go, a line at a time; nothing: standard error.
    std::function<void(const std::string&)> log;
};

struct Report {
    size_t planned = 0;              // jobs in the plan
    size_t made = 0;                 // jobs that ran and succeeded
    size_t upToDate = 0;             // jobs skipped because nothing they depend on changed
    size_t removed = 0;              // outputs of earlier bakes that nothing makes now, deleted
    std::vector<std::string> errors; // each names the file at fault
    double seconds = 0;
    bool ok() const { return errors.empty(); }
};

/// Bakes once. Never throws for a fault of the art; those land in Report::errors.
Report bake(Options options);

/// The bake's own version: changing it makes every job run again.
inline constexpr const char* kBakeVersion = "plumvale-bake 2";

} // namespace pv::bake
