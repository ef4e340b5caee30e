/*
 * Turns the tables and scores of one sound folder into a single list of sources, stopping at the
 * first fault. Speakers are read first, because voice rows and "say" recipes look them up by name
 * and copy the speaker's row into their own stamps. Voice rows and scores each become a source at
 * once, while an effect is gathered from its rows and becomes one only when the whole table has
 * been read. Every source goes through `add`, which holds the naming rules and the map of names
 * shared by all three kinds. Plain errors raised on the way are rethrown as SourceError, which
 * carries the path.
 */
#include "catalog.h"

#include "files.h"
#include "score.h"
#include "table.h"
#include "text.h"

#include <algorithm>

namespace pv::bake::sound {
namespace fs = std::filesystem;
namespace {

// Takes the cells in header order with a tab after each, so an edit to any column changes the
// stamp. The line number is left out: moving a voice row up or down the table does not bake it
// again.
std::string rowText(const Table& table, const TableRow& row) {
    std::string text;
    for (const std::string& column : table.columns) text += row[column] + '\t';
    return text;
}

// A cell of "-" or nothing gives an empty list, which later adds no sox arguments.
std::vector<std::string> effectsCell(const std::string& cell) {
    return cell == "-" || cell.empty() ? std::vector<std::string>{} : words(cell);
}

} // namespace

SoundCatalog SoundCatalog::load(const fs::path& soundDir) {
    SoundCatalog catalog;
    auto read = [](const fs::path& file, const std::vector<std::string>& columns) {
        try {
            Table table = readTable(file);
            requireColumns(table, columns);
            return table;
        } catch (const Error& e) {
            throw SourceError(file, e.what());
        }
    };
    // Runs `body` for a row, turning its faults into "line N: ..." of that table.
    auto atRow = [](const fs::path& file, const TableRow& row, auto&& body) {
        // SourceError is itself an Error, so its handler has to come first; otherwise a fault that
        // already names its file would be wrapped again.
        try {
            body();
        } catch (const SourceError&) {
            throw;
        } catch (const Error& e) {
            throw SourceError(file, "line " + std::to_string(row.line) + ": " + e.what());
        }
    };
    auto origin = [](const fs::path& file, const TableRow& row) {
        return "sound/" + file.filename().string() + " line " + std::to_string(row.line);
    };

    const fs::path speakersFile = soundDir / "speakers.table";
    Table speakers = read(speakersFile, {"speaker", "engine", "voice", "rate", "effects"});
    // Row text by speaker name, kept so that the stamps of whatever uses a speaker can include it.
    std::map<std::string, std::string> speakerRows;
    for (const TableRow& row : speakers.rows) {
        atRow(speakersFile, row, [&] {
            Speaker s{row["speaker"], row["engine"], row["voice"], number(row["rate"], "rate"),
                      effectsCell(row["effects"])};
            if (s.engine != "festival" && s.engine != "flite")
                throw Error("engine must be festival or flite, not \"" + s.engine + "\"");
            if (catalog.speakers_.contains(s.name)) throw Error("speaker \"" + s.name + "\" is defined twice");
            speakerRows[s.name] = rowText(speakers, row);
            catalog.speakers_[s.name] = s;
        });
    }
    // Throws a plain Error, so it is called inside `atRow`, which adds the line. It must run
    // before `speakerRows` is indexed with the name, since `[]` would quietly insert an empty row
    // for an unknown speaker.
    auto knownSpeaker = [&](const std::string& name) {
        if (!catalog.speakers_.contains(name)) throw Error("unknown speaker \"" + name + "\"");
    };

    const fs::path voicesFile = soundDir / "voices.table";
    Table voices = read(voicesFile, {"file", "words", "speaker", "limit", "effects"});
    for (const TableRow& row : voices.rows) {
        atRow(voicesFile, row, [&] {
            VoiceLine line{row["file"], row["words"], row["speaker"], {}, effectsCell(row["effects"])};
            knownSpeaker(line.speaker);
            if (line.words == "-" || line.words.empty()) throw Error("a voice line needs words");
            // Only "-" leaves the line without a limit; other text has to parse as a number.
            if (row["limit"] != "-") line.limit = number(row["limit"], "limit");
            // The stamp joins the row with its speaker's row, so changing a speaker's rate or
            // effects bakes again each line spoken by that speaker.
            catalog.add(SoundSource{line.file,
                                    SoundKind::Voice,
                                    line.limit,
                                    {},
                                    rowText(voices, row) + "\n" + speakerRows[line.speaker],
                                    origin(voicesFile, row)});
            catalog.voices_.push_back(line);
        });
    }

    const fs::path effectsFile = soundDir / "effects.table";
    Table effects = read(effectsFile, {"file", "level", "at", "gain", "recipe"});
    // Positions in `effects_`, not pointers, because growing the vector can move its elements.
    // Rows of one effect need not be adjacent: with rows for a, b, a, the third finds index 0 and
    // adds to the first effect.
    std::map<std::string, size_t> effectIndex;
    std::map<std::string, std::string> effectStamps;
    std::map<std::string, std::string> effectOrigins;
    for (const TableRow& row : effects.rows) {
        atRow(effectsFile, row, [&] {
            const std::string& file = row["file"];
            // The size is taken before the push below, so it is exactly the index the new effect
            // will get.
            auto [it, fresh] = effectIndex.try_emplace(file, catalog.effects_.size());
            if (fresh) {
                catalog.effects_.push_back(Effect{file, -24, {}, {}, {}, {}});
                effectOrigins[file] = origin(effectsFile, row);
            }
            Effect& effect = catalog.effects_[it->second];
            // "-" or a lone quotation mark keeps the level set so far, which starts at -24; if
            // several rows give a number, the last one wins.
            if (row["level"] != "-" && row["level"] != "\"") effect.level = number(row["level"], "level");
            std::vector<std::string> recipe = words(row["recipe"]);
            if (recipe.empty() || recipe[0] == "-") throw Error("a row needs a recipe");
            // Rows are appended in table order, settings rows included, so swapping two rows of an
            // effect also changes its stamp.
            effectStamps[file] += rowText(effects, row) + "\n";
            // These rows set a property of the whole effect and add no layer; their "at" and
            // "gain" cells are not used. A repeated row overwrites the earlier value.
            if (recipe[0] == "loop" || recipe[0] == "limit") {
                if (recipe.size() != 2) throw Error(recipe[0] + " takes one number of seconds");
                (recipe[0] == "loop" ? effect.loop : effect.limit) = number(recipe[1], recipe[0]);
            } else if (recipe[0] == "master") {
                // Replaces the list, so a second "master" row discards the first instead of
                // extending it.
                effect.master.assign(recipe.begin() + 1, recipe.end());
            } else if (recipe[0] == "synth" || recipe[0] == "notes" || recipe[0] == "say") {
                if (recipe[0] == "say") {
                    if (recipe.size() < 3) throw Error("\"say\" needs a speaker and words");
                    knownSpeaker(recipe[1]);
                    effectStamps[file] += speakerRows[recipe[1]] + "\n";
                }
                EffectLayer layer;
                layer.at = row["at"] == "-" ? 0 : number(row["at"], "at");
                layer.gainDb = row["gain"] == "-" ? 0 : number(row["gain"], "gain");
                // The first word stays in the recipe, since baking uses it to choose how the layer
                // is made.
                layer.recipe = std::move(recipe);
                effect.layers.push_back(std::move(layer));
            } else {
                throw Error("unknown recipe \"" + recipe[0] + "\"");
            }
        });
    }
    // Waits for the whole table, because a "loop", "limit" or layer row may come after rows of
    // other effects. An effect with only settings rows is refused here, at its first row's line.
    for (const Effect& effect : catalog.effects_) {
        if (effect.layers.empty())
            throw SourceError(effectsFile, effectOrigins[effect.file] + ": \"" + effect.file + "\" has no layer");
        try {
            // One "notes" layer is enough to make the sound font an input of the whole effect.
            bool notes = std::any_of(effect.layers.begin(), effect.layers.end(),
                                     [](const EffectLayer& layer) { return layer.recipe[0] == "notes"; });
            catalog.add(SoundSource{effect.file, SoundKind::Effect, effect.limit, effect.loop,
                                    effectStamps[effect.file], effectOrigins[effect.file], notes});
        } catch (const Error& e) {
            throw SourceError(effectsFile, e.what());
        }
    }

    std::vector<fs::path> scores;
    // A missing music folder simply means no tunes. Subfolders are not searched.
    if (fs::is_directory(soundDir / "music")) {
        for (const fs::directory_entry& entry : fs::directory_iterator(soundDir / "music"))
            if (entry.path().extension() == ".score") scores.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps the order of sources, and which of two
    // clashing scores is reported, the same on each run.
    std::sort(scores.begin(), scores.end());
    for (const fs::path& path : scores) {
        try {
            Score score = readScore(path);
            std::optional<std::string> text = readText(path);
            // The stamp is the score's full text, so any edit to it bakes the tune again. Its
            // length is given as the loop, which makes `checkSound` test the tune's ends too.
            catalog.add(SoundSource{score.file,
                                    SoundKind::Music,
                                    {},
                                    score.seconds(),
                                    text.value_or(""),
                                    "sound/music/" + path.filename().string(),
                                    true});
            catalog.scores_.push_back(path);
        } catch (const Error& e) {
            throw SourceError(path, e.what());
        }
    }
    return catalog;
}

// Names must be unique across voices, effects and tunes, as `bake` finds its entry by file name
// alone and two sources would write the same output.
void SoundCatalog::add(SoundSource source) {
    fs::path name(source.file);
    bool escapes = name.is_absolute() || source.file.empty() || source.file.back() == '/';
    // Any "." or ".." part is refused, even where the path would end up inside: "a/../b.mp3"
    // fails.
    for (const fs::path& part : name) escapes = escapes || part == ".." || part == ".";
    if (escapes) throw Error("\"" + source.file + "\" is not a file name inside the asset folder");
    // Looks only at the last part of the path: "door.wav" is refused, "door" and "v1.2/door.mp3"
    // pass.
    if (name.extension() != ".mp3" && name.has_extension())
        throw Error("\"" + source.file + "\" must be an MP3 (or have no extension)");
    auto [it, fresh] = origins_.try_emplace(source.file, source.origin);
    if (!fresh) throw Error("\"" + source.file + "\" is named twice, also at " + it->second);
    sources_.push_back(std::move(source));
}

} // namespace pv::bake::sound
