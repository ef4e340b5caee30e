// Particle lists: each art/particles/NAME.emitter is a table of key and value that bakes to
// the property list NAME.plist. Keys left out take the defaults below; a key that no emitter
// has fails, so a misspelt one is caught. startColor, finishColor and their Variance forms
// take "#RRGGBB" (or a palette name) for the red, green and blue keys at once. The texture,
// textureFileName, must be a picture that the bake makes.

#include "drawing.h"
#include "files.h"
#include "job.h"
#include "table.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace pv::bake {

namespace fs = std::filesystem;

namespace {

// Every key of the emitter format with its default: a gentle burst of white dots.
const std::map<std::string, std::string>& defaults() {
    // Built once, on the first call, and returned by const reference; resolve() takes its own copy
    // before it puts an emitter's rows on top. A key added here is at once accepted by resolve()
    // and written by toPlist(), as a real unless one of the sets below names it.
    static const std::map<std::string, std::string> d = {
        {"configName", ""},
        {"emitterType", "0"}, // 0: gravity, 1: radial
        {"maxParticles", "50"},
        {"duration", "0.5"}, // seconds of emitting; -1 forever
        {"particleLifespan", "1"},
        {"particleLifespanVariance", "0.2"},
        {"angle", "90"},
        {"angleVariance", "180"},
        {"speed", "100"},
        {"speedVariance", "30"},
        {"gravityx", "0"},
        {"gravityy", "0"},
        {"radialAcceleration", "0"},
        {"radialAccelVariance", "0"},
        {"tangentialAcceleration", "0"},
        {"tangentialAccelVariance", "0"},
        {"sourcePositionx", "0"},
        {"sourcePositiony", "0"},
        {"sourcePositionVariancex", "0"},
        {"sourcePositionVariancey", "0"},
        {"startParticleSize", "32"},
        {"startParticleSizeVariance", "8"},
        {"finishParticleSize", "8"},
        {"finishParticleSizeVariance", "4"},
        {"rotationStart", "0"},
        {"rotationStartVariance", "0"},
        {"rotationEnd", "0"},
        {"rotationEndVariance", "0"},
        {"maxRadius", "100"},
        {"maxRadiusVariance", "0"},
        {"minRadius", "0"},
        {"minRadiusVariance", "0"},
        {"rotatePerSecond", "0"},
        {"rotatePerSecondVariance", "0"},
        {"startColorRed", "1"},
        {"startColorGreen", "1"},
        {"startColorBlue", "1"},
        {"startColorAlpha", "1"},
        {"startColorVarianceRed", "0"},
        {"startColorVarianceGreen", "0"},
        {"startColorVarianceBlue", "0"},
        {"startColorVarianceAlpha", "0"},
        {"finishColorRed", "1"},
        {"finishColorGreen", "1"},
        {"finishColorBlue", "1"},
        {"finishColorAlpha", "0"},
        {"finishColorVarianceRed", "0"},
        {"finishColorVarianceGreen", "0"},
        {"finishColorVarianceBlue", "0"},
        {"finishColorVarianceAlpha", "0"},
        {"blendFuncSource", "770"},    // source alpha
        {"blendFuncDestination", "1"}, // one: additive glow
        {"textureFileName", ""},
    };
    return d;
}

// resolve() turns down a fraction under these keys, and toPlist() writes them as integer elements.
const std::set<std::string> kIntegers = {"emitterType", "maxParticles", "blendFuncSource", "blendFuncDestination"};
const std::set<std::string> kStrings = {"configName", "textureFileName"};
// Keys that are written only when an emitter gives them.
const std::set<std::string> kOptional = {"emissionRate"};
// Shorthands that resolve() takes apart, so they do not reach the property list under these names.
// Alpha is not part of them and keeps its own key, such as startColorAlpha.
const std::set<std::string> kColours = {"startColor", "finishColor", "startColorVariance", "finishColorVariance"};

// Six significant digits: 128 / 255 becomes 0.501961, and 0.50 becomes 0.5.
std::string formatReal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

/// The emitter's keys with defaults filled in; throws Error on an unknown key or a bad value.
std::map<std::string, std::string> resolve(const Table& table, const Values& palette) {
    // The defaults go in first and the rows overwrite them in table order, so the last row for a
    // key wins. That holds for the colour shorthands too: startColorRed after startColor changes
    // the red alone, but before it the red is overwritten.
    auto keys = defaults();
    for (const auto& row : table.rows) {
        const std::string& key = row["key"];
        std::string value = substitute(row["value"], palette);
        auto at = "line " + std::to_string(row.line) + ": ";
        if (kColours.contains(key)) {
            unsigned r = 0, g = 0, b = 0;
            // The length check is needed because sscanf stops after the sixth digit and would let
            // trailing text through.
            if (value.size() != 7 || std::sscanf(value.c_str(), "#%02x%02x%02x", &r, &g, &b) != 3)
                throw Error(at + key + " wants #RRGGBB, not \"" + value + "\"");
            // Bytes become fractions of one: #FF8000 gives 1, 0.501961 and 0.
            keys[key + "Red"] = formatReal(r / 255.0);
            keys[key + "Green"] = formatReal(g / 255.0);
            keys[key + "Blue"] = formatReal(b / 255.0);
            continue;
        }
        // An optional key has no default, so it is let through by name here.
        if (!keys.contains(key) && !kOptional.contains(key)) throw Error(at + "no emitter has the key \"" + key + "\"");
        if (!kStrings.contains(key)) {
            try {
                size_t used = 0;
                double v = std::stod(value, &used);
                // stod reads as far as it can: 12px gives 12 with two of four characters used. It
                // also takes inf and nan, which the finite check turns down.
                if (used != value.size() || !std::isfinite(v)) throw std::invalid_argument(value);
                if (kIntegers.contains(key) && v != std::floor(v)) throw std::invalid_argument(value);
            } catch (const std::exception&) {
                throw Error(at + key + " wants a number, not \"" + value + "\"");
            }
        }
        keys[key] = value;
    }
    // The default is empty, so this catches a missing row as well as an empty value.
    if (keys["textureFileName"].empty()) throw Error("no textureFileName");
    return keys;
}

// The map keeps its keys sorted, so equal values give equal text whatever the order of the rows;
// planParticles() uses this text as the job's settings. The stod below reads values that resolve()
// has already checked.
std::string toPlist(const std::map<std::string, std::string>& keys) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : keys) {
        out += "\t<key>" + key + "</key>\n\t";
        if (kStrings.contains(key))
            out += "<string>" + escape(value) + "</string>\n";
        else if (kIntegers.contains(key))
            out += "<integer>" + value + "</integer>\n";
        else
            out += "<real>" + formatReal(std::stod(value)) + "</real>\n";
    }
    out += "</dict>\n</plist>\n";
    return out;
}

void planParticles(Plan& plan) {
    const fs::path root = plan.art() / "particles";
    if (!fs::is_directory(root)) return;
    const fs::path paletteFile = paletteOf(plan.art());
    const Values palette = loadPaletteQuietly(paletteFile);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".emitter") files.push_back(entry.path());
    }
    // The directory is listed in no fixed order; sorting keeps the plan and its errors the same
    // from one run to the next.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::map<std::string, std::string> keys;
        try {
            auto table = readTable(file);
            requireColumns(table, {"key", "value"});
            keys = resolve(table, palette);
        } catch (const Error& e) {
            plan.fail(file, e.what());
            continue;
        }
        Job job;
        job.source = file;
        if (fs::exists(paletteFile)) job.inputs.push_back(paletteFile);
        job.outputs = {file.stem().string() + ".plist"};
        // The runner's check fails the plan when no job makes this texture.
        job.needs = {keys["textureFileName"]};
        std::string text = toPlist(keys);
        // The finished text is the settings, so a changed default that alters it puts the job out
        // of date.
        job.settings = text;
        // The text is captured by value, since the job runs after this function has returned.
        job.make = [text](JobContext& ctx) { ctx.write(0, text); };
        plan.add(std::move(job));
    }
}

// The number is the kind's version, which goes into the settings hash of its jobs: raising it
// remakes the particle lists.
const KindRegistration particles{{"particles", 1, planParticles}};

} // namespace

} // namespace pv::bake
