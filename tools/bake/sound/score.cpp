/*
 * Turns a text score into a list of timed notes, and that list into a single-track MIDI file.
 * Parser reads the text line by line, storing settings, instruments, styles and sections; when the
 * text ends, unroll follows the form, copies the written notes of the named sections to their
 * place in the piece and has accompany generate the rest from the chords. Times stay in beats
 * until toMidi rounds them to ticks. An instrument must be declared before a style or note line
 * uses it, while the form may stand anywhere because it is resolved last.
 */
#include "score.h"

#include "files.h"
#include "text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace pv::bake::sound {
namespace {

// Divides evenly by 3 as well as by powers of two up to 32, so a third of a beat is exactly 160
// ticks and a quarter 120.
constexpr int kTicksPerBeat = 480;
// Channels count from 0 here, so this is the one General MIDI calls channel 10.
constexpr int kDrumChannel = 9;

/// A chord symbol: root pitch class, the intervals above it, and the pitch class in the bass.
struct Chord {
    int root = 0;
    // In semitones, and may pass the octave: a ninth is 14, which voicing folds back to 2.
    std::vector<int> intervals;
    int bass = 0;
};

/// How an accompaniment part is made from the chords.
struct Style {
    std::string part;
    std::string kind;
    int velocity = 80;
};

/// One section of the form as written: its chord per beat, each part's notes from its start, and
/// the accompaniment styles it sets for itself in place of the score's.
struct Section {
    int bars = 0;
    std::vector<std::optional<Chord>> chords; // one entry a beat; empty where a chord holds
    std::map<std::string, std::vector<Note>> parts;
    // Bars written so far for a part. noteLine takes its start times from this count, and unroll
    // compares it with `bars`.
    std::map<std::string, int> partBars;
    std::map<std::string, Style> styles;
};

// Returns 0 for C up to 11 for B, or -1 if the text does not start with a note letter, and sets
// `used` to the characters read so that callers can parse what follows. Either letter case is
// accepted.
int pitchClass(std::string_view text, size_t& used) {
    static const int base[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (text.empty()) return -1;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int pc = base[letter - 'A'];
    used = 1;
    if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
        pc += text[1] == '#' ? 1 : -1;
        used = 2;
    }
    // Adding 12 keeps Cb from going negative: 0 - 1 becomes 11. B# wraps the other way, from 12 to
    // 0.
    return (pc + 12) % 12;
}

// Splits a symbol into root, quality and optional bass. "Bb7/D" gives root 10, then "7/D", from
// which the bass 2 is taken, leaving "7" to look up. Without a slash the bass is the root.
std::optional<Chord> chordOf(std::string_view symbol) {
    size_t used = 0;
    int root = pitchClass(symbol, used);
    // The root must be a capital, although pitchClass takes both cases. Testing `root` first also
    // keeps symbol[0] from being read when the symbol is empty.
    if (root < 0 || !std::isupper(static_cast<unsigned char>(symbol[0]))) return std::nullopt;
    std::string_view rest = symbol.substr(used);
    int bass = root;
    if (size_t slash = rest.find('/'); slash != std::string_view::npos) {
        size_t bassUsed = 0;
        bass = pitchClass(rest.substr(slash + 1), bassUsed);
        // The bass must use up the text after the slash, so "C/G7" is refused.
        if (bass < 0 || slash + 1 + bassUsed != rest.size()) return std::nullopt;
        rest = rest.substr(0, slash);
    }
    static const std::map<std::string, std::vector<int>, std::less<>> qualities = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"6", {0, 4, 7, 9}}, {"m6", {0, 3, 7, 9}}, {"sus4", {0, 5, 7}},
        {"sus2", {0, 2, 7}},     {"dim", {0, 3, 6}},  {"aug", {0, 4, 8}},   {"add9", {0, 4, 7, 14}},
        {"9", {0, 4, 7, 10, 14}}};
    auto it = qualities.find(rest);
    if (it == qualities.end()) return std::nullopt;
    return Chord{root, it->second, bass};
}

/// The chord's tones as a close voicing from `low` upwards.
std::vector<int> voicing(const Chord& chord, int low) {
    std::vector<int> keys;
    for (int interval : chord.intervals) {
        int pc = (chord.root + interval) % 12;
        // Picks the one key of this pitch class within the 12 keys from `low` up. For C major from
        // 55, the classes 0, 4 and 7 become 60, 64 and 55, which sort to 55, 60, 64.
        int key = low + ((pc - low % 12) + 12) % 12;
        keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

int bassKey(int pc) {
    return 40 + ((pc - 4) + 12) % 12; // E2 up to D#3
}

// Holds the state of one score while its lines are read. It is meant for a single parse call,
// because unroll appends to `score_`, and the text behind the view must outlive it.
class Parser {
public:
    Parser(std::string_view text, std::string origin) : text_(text), origin_(std::move(origin)) {}

    Score parse() {
        std::istringstream in{std::string(text_)};
        std::string line;
        while (std::getline(in, line)) {
            ++line_;
            // A comment starts with '#' at the start of the line or after a space (C#5 is a note).
            for (size_t hash = line.find('#'); hash != std::string::npos; hash = line.find('#', hash + 1)) {
                if (hash == 0 || std::isspace(static_cast<unsigned char>(line[hash - 1]))) {
                    line.erase(hash);
                    break;
                }
            }
            std::vector<std::string> tokens = words(line);
            if (tokens.empty()) continue;
            statement(line, tokens);
        }
        return unroll();
    }

private:
    // Reports the line being read; unroll sets `line_` to the form's line first, so that its
    // errors point there.
    [[noreturn]] void fail(const std::string& message) const {
        throw Error((origin_.empty() ? "" : origin_ + ": ") + "line " + std::to_string(line_) + ": " + message);
    }

    // Reads a plain number or a fraction, so "3/2" is 1.5. An Error from number is caught and
    // thrown again through fail, which adds the line number.
    double value(const std::string& text) const {
        try {
            if (size_t slash = text.find('/'); slash != std::string::npos) {
                return number(text.substr(0, slash), "a length") / number(text.substr(slash + 1), "a length");
            }
            return number(text, "a value");
        } catch (const Error& e) {
            fail(e.what());
        }
    }

    void statement(const std::string& line, const std::vector<std::string>& tokens) {
        const std::string& key = tokens[0];
        if (key == "file") {
            // The name is cut from the raw line and not from the tokens, so it may contain spaces;
            // white space at the end is removed below.
            size_t start = line.find("file") + 4;
            score_.file = line.substr(line.find_first_not_of(" \t", start));
            while (!score_.file.empty() && std::isspace(static_cast<unsigned char>(score_.file.back())))
                score_.file.pop_back();
        } else if (key == "tempo" && tokens.size() == 2) {
            score_.tempo = value(tokens[1]);
            if (score_.tempo <= 0) fail("the tempo must be above 0");
        } else if (key == "beats" && tokens.size() == 2) {
            score_.beatsPerBar = static_cast<int>(value(tokens[1]));
            if (score_.beatsPerBar < 1) fail("a bar needs at least one beat");
        } else if (key == "level" && tokens.size() == 2) {
            score_.level = value(tokens[1]);
        } else if (key == "instrument" && tokens.size() >= 2) {
            instrument(tokens);
        } else if (key == "style" && (tokens.size() == 3 || tokens.size() == 4)) {
            if (!instruments_.contains(tokens[1])) fail("style for unknown instrument \"" + tokens[1] + "\"");
            Style style{tokens[1], tokens[2], tokens.size() == 4 ? static_cast<int>(value(tokens[3])) : 80};
            static const char* kinds[] = {"walk", "bounce", "root",   "offbeat", "block",
                                          "arp",  "light",  "shaker", "none"};
            if (std::find(std::begin(kinds), std::end(kinds), style.kind) == std::end(kinds))
                fail("unknown style \"" + style.kind + "\"");
            // Inside a section a style holds for that section alone; "none" leaves the part out.
            if (current_.empty()) {
                // `current_` is not cleared once a section has begun, so styles for the whole
                // score must come before the first `section` line.
                styles_[style.part] = style;
            } else {
                sections_[current_].styles[style.part] = style;
            }
        } else if (key == "section" && tokens.size() == 2) {
            if (sections_.contains(tokens[1])) fail("section \"" + tokens[1] + "\" is written twice");
            current_ = tokens[1];
            // Creates the empty entry at once, so that a second section of this name is caught
            // even if nothing has been written in the first.
            sections_[current_];
        } else if (key == "form" && tokens.size() >= 2) {
            form_.assign(tokens.begin() + 1, tokens.end());
            formLine_ = line_;
        } else if (key.back() == ':' && key.size() > 1) {
            if (current_.empty()) fail("\"" + key + "\" stands outside a section");
            std::string part = key.substr(0, key.size() - 1);
            std::vector<std::string> body(tokens.begin() + 1, tokens.end());
            if (part == "chords") {
                chordLine(body);
            } else if (instruments_.contains(part)) {
                noteLine(part, body);
            } else {
                fail("unknown instrument \"" + part + "\"");
            }
        } else {
            // A known keyword with the wrong number of values also ends up here, for example
            // "tempo 120 4".
            fail("cannot read \"" + line + "\"");
        }
    }

    void instrument(const std::vector<std::string>& tokens) {
        Instrument ins;
        ins.name = tokens[1];
        if (instruments_.contains(ins.name)) fail("instrument \"" + ins.name + "\" is named twice");
        if ((tokens.size() - 2) % 2 != 0) fail("an instrument takes pairs of setting and value");
        bool drums = false;
        for (size_t i = 2; i + 1 < tokens.size(); i += 2) {
            const std::string& setting = tokens[i];
            // The word "drums" is handled before value sees it, since it is not a number. It
            // leaves `program` at its default, and toMidi sends no program change on the drum
            // channel.
            if (setting == "program" && tokens[i + 1] == "drums") {
                drums = true;
                continue;
            }
            int v = static_cast<int>(value(tokens[i + 1]));
            if (v < 0 || v > 127) fail(setting + " must lie in 0..127");
            if (setting == "program") {
                ins.program = v;
            } else if (setting == "volume") {
                ins.volume = v;
            } else if (setting == "pan") {
                ins.pan = v;
            } else if (setting == "reverb") {
                ins.reverb = v;
            } else {
                fail("unknown instrument setting \"" + setting + "\"");
            }
        }
        if (drums) {
            ins.channel = kDrumChannel;
        } else {
            // Melodic instruments take channels 0 to 8 and then 10 to 15, so 15 of them fit. The
            // tenth draws 9, the drum channel, and draws again to get 10. Drum instruments share
            // channel 9 and use up no number.
            ins.channel = nextChannel_++;
            if (ins.channel == kDrumChannel) ins.channel = nextChannel_++;
            if (ins.channel > 15) fail("too many instruments");
        }
        // Stored twice: by name for lookups while parsing, and in the order declared for the
        // finished score.
        instruments_[ins.name] = ins;
        score_.instruments.push_back(ins);
    }

    // Groups the tokens between "|" signs. Empty groups are dropped, so "| C | G |" and "C | G"
    // both give two bars.
    static std::vector<std::vector<std::string>> bars(const std::vector<std::string>& body) {
        std::vector<std::vector<std::string>> out(1);
        for (const std::string& token : body) {
            if (token == "|") {
                if (!out.back().empty()) out.emplace_back();
            } else {
                out.back().push_back(token);
            }
        }
        if (out.back().empty()) out.pop_back();
        return out;
    }

    // Appends one entry per beat, so that accompany can index the chords by beat. With four beats,
    // a bar of just "C" becomes C and three empty entries, the same as "C . . .". A further chords
    // line in the section carries on after the last bar.
    void chordLine(const std::vector<std::string>& body) {
        Section& section = sections_[current_];
        for (const std::vector<std::string>& bar : bars(body)) {
            int beats = score_.beatsPerBar;
            if (bar.size() != 1 && static_cast<int>(bar.size()) != beats)
                fail("a bar of chords has one symbol or one token a beat (" + std::to_string(beats) + ")");
            for (int b = 0; b < beats; ++b) {
                const std::string& token = bar.size() == 1 ? (b == 0 ? bar[0] : std::string(".")) : bar[b];
                if (token == ".") {
                    section.chords.emplace_back();
                    continue;
                }
                std::optional<Chord> chord = chordOf(token);
                if (!chord) fail("unknown chord \"" + token + "\"");
                section.chords.push_back(chord);
            }
            ++section.bars;
        }
    }

    // Reads tokens such as "C4+E4:1/2:80": keys joined by "+", length in beats, optional velocity.
    // A further line for the same part continues from its bar count.
    void noteLine(const std::string& part, const std::vector<std::string>& body) {
        Section& section = sections_[current_];
        const Instrument& ins = instruments_[part];
        std::vector<Note>& notes = section.parts[part];
        int& barCount = section.partBars[part];
        for (const std::vector<std::string>& bar : bars(body)) {
            double at = 0;
            for (const std::string& token : bar) {
                std::vector<std::string> fields;
                std::stringstream split(token);
                for (std::string field; std::getline(split, field, ':');) fields.push_back(field);
                if (fields.size() < 2 || fields.size() > 3) fail("a note is written KEY:BEATS, not \"" + token + "\"");
                double length = value(fields[1]);
                if (length <= 0) fail("a note needs a length above 0: \"" + token + "\"");
                int velocity = fields.size() == 3 ? static_cast<int>(value(fields[2])) : 90;
                // A rest adds no note but still moves `at` forward by its length.
                if (fields[0] != "r") {
                    std::stringstream keys(fields[0]);
                    for (std::string name; std::getline(keys, name, '+');) {
                        int key = keyOf(name);
                        if (key < 0) fail("unknown note \"" + name + "\"");
                        // Counted from the start of the section: with four beats a bar, beat 1.5
                        // of the third bar is 2 * 4 + 1.5 = 9.5. unroll adds the section's own
                        // offset later.
                        double start = barCount * score_.beatsPerBar + at;
                        // The velocity is kept at 1 or more because MIDI reads a note-on with
                        // velocity 0 as a note-off.
                        notes.push_back(Note{start, length, key, std::clamp(velocity, 1, 127), ins.channel});
                    }
                }
                at += length;
            }
            // Lengths such as 1/3 are not exact in binary, so the sum is compared with a small
            // tolerance.
            if (std::fabs(at - score_.beatsPerBar) > 1e-6) {
                std::ostringstream message;
                message << "bar " << barCount + 1 << " of " << part << " holds " << at << " beats, not "
                        << score_.beatsPerBar;
                fail(message.str());
            }
            ++barCount;
        }
    }

    // Walks the section beat by beat, carrying the last chord across beats that have none, and
    // appends notes in the pattern of the style. `offset` is the section's first beat within the
    // piece.
    void accompany(const Section& section, const Style& style, double offset, std::vector<Note>& out) const {
        const Instrument& ins = instruments_.at(style.part);
        int beats = score_.beatsPerBar;
        int v = style.velocity;
        std::optional<Chord> chord;
        int total = section.bars * beats;
        for (int b = 0; b < total; ++b) {
            bool changed = section.chords[static_cast<size_t>(b)].has_value();
            if (changed) chord = section.chords[static_cast<size_t>(b)];
            int inBar = b % beats;
            double at = offset + b;
            auto add = [&](double start, double length, int key, int velocity) {
                out.push_back(Note{start, length, key, std::clamp(velocity, 1, 127), ins.channel});
            };
            if (style.kind == "light" || style.kind == "shaker") {
                bool strong = inBar % 2 == 0;
                // Beats 0, 2 and so on count as strong. Velocities use integer arithmetic: a style
                // velocity of 80 gives 80 on strong and 56 on weak beats, with 40 and 28 for the
                // two shakes below.
                add(at, 0.25, strong ? 36 : (style.kind == "light" ? 38 : 39), strong ? v : v * 7 / 10);
                int shake = style.kind == "light" ? 42 : 70;
                add(at, 0.2, shake, v * 5 / 10);
                add(at + 0.5, 0.2, shake, v * 35 / 100);
                continue;
            }
            // Percussion has been dealt with above and needs no chord. For the other styles unroll
            // has already made sure that the first beat carries one.
            if (!chord) continue;
            int root = bassKey(chord->bass);
            // The fifth belongs to the chord's root, not to its bass, and moves down an octave
            // when it lies more than 9 semitones above the bass note. C/E has its bass at 40 and
            // its fifth at 55, a gap of 15, so 43 is used.
            int fifth = bassKey(chord->root) + 7;
            if (fifth - root > 9) fifth -= 12;
            if (style.kind == "walk") {
                // A C chord held for four beats walks 48, 55, 60, 55. A new chord restarts on its
                // bass note whatever the beat.
                int key = changed || inBar == 0 ? root : (inBar % 2 == 1 ? fifth : root + 12);
                add(at, 0.85, key, v);
            } else if (style.kind == "bounce") {
                add(at, 0.45, inBar % 2 == 0 || changed ? root : fifth, v);
                add(at + 0.5, 0.3, root + 12, v * 7 / 10);
            } else if (style.kind == "root") {
                if (inBar % 2 == 0 || changed) add(at, 1.8, inBar == 0 || changed ? root : fifth, v);
            } else if (style.kind == "offbeat") {
                for (int key : voicing(*chord, 55)) add(at + 0.5, 0.35, key, v);
            } else if (style.kind == "block") {
                if (changed || inBar == 0) {
                    // Finds how long the chord lasts: up to the next symbol or the bar line. In "C
                    // . G ." the C ends at beat 2 and sounds for 1.95 beats; the small gap
                    // releases its keys before they can be struck again.
                    int end = b + 1;
                    while (end < total && end % beats != 0 && !section.chords[static_cast<size_t>(end)]) ++end;
                    for (int key : voicing(*chord, 55)) add(at, (end - b) - 0.05, key, v);
                }
            } else if (style.kind == "arp") {
                std::vector<int> tones = voicing(*chord, 60);
                // An octave above the lowest tone is added, which gives a triad the four tones the
                // pattern reaches. C major becomes 60, 64, 67, 72.
                tones.push_back(tones.front() + 12);
                static const int order[] = {0, 1, 2, 3, 2, 1, 0, 2};
                for (int half = 0; half < 2; ++half) {
                    // Two steps a beat, starting again at each bar line. Four beats of C major
                    // play 60, 64, 67, 72, 67, 64, 60, 67; a bar of three beats stops after six.
                    int step = (inBar * 2 + half) % 8;
                    int index = std::min<int>(order[step], static_cast<int>(tones.size()) - 1);
                    add(at + 0.5 * half, 0.45, tones[static_cast<size_t>(index)], half == 0 ? v : v * 8 / 10);
                }
            }
        }
    }

    // Lays the sections out in the order of the form, repeating one as often as it is named. The
    // section checks happen here, so a section the form leaves out is not checked. Notes are added
    // part by part, not in order of time; toMidi sorts them.
    Score unroll() {
        line_ = formLine_;
        if (form_.empty()) fail("the score has no form");
        double offset = 0;
        for (const std::string& name : form_) {
            auto it = sections_.find(name);
            if (it == sections_.end()) fail("the form names unknown section \"" + name + "\"");
            const Section& section = it->second;
            if (section.bars == 0) fail("section \"" + name + "\" has no chords");
            for (const auto& [part, count] : section.partBars) {
                if (count != section.bars) {
                    fail("in section \"" + name + "\", " + part + " has " + std::to_string(count) +
                         " bars and the chords " + std::to_string(section.bars));
                }
            }
            for (const auto& [part, notes] : section.parts) {
                for (Note note : notes) {
                    note.beat += offset;
                    score_.notes.push_back(note);
                }
            }
            // Starts from the score's styles and lets the section's own replace them part by part,
            // in a copy, so that the next section begins from the score's again.
            std::map<std::string, Style> styles = styles_;
            for (const auto& [part, style] : section.styles) styles[part] = style;
            for (const auto& [part, style] : styles) {
                // This skips just the generated accompaniment; notes written out for the part were
                // added above.
                if (style.kind == "none") continue;
                if (!section.chords.front().has_value()) fail("section \"" + name + "\" must start with a chord");
                accompany(section, style, offset, score_.notes);
            }
            // With four beats a bar, an eight-bar section moves the next one 32 beats on.
            offset += section.bars * score_.beatsPerBar;
            score_.bars += section.bars;
        }
        if (score_.file.empty()) fail("the score names no file");
        return score_;
    }

    std::string_view text_;
    std::string origin_;
    int line_ = 0;
    int formLine_ = 0;
    int nextChannel_ = 0;
    Score score_;
    std::map<std::string, Instrument> instruments_;
    std::map<std::string, Section> sections_;
    std::map<std::string, Style> styles_;
    std::vector<std::string> form_;
    // Name of the section being written, empty until the first `section` line; statement uses that
    // to tell score-wide styles from local ones.
    std::string current_;
};

// Writes a MIDI variable-length number: seven bits a byte, highest group first, with the top bit
// set on the bytes before the last. The groups are collected lowest first and emitted in reverse,
// so 480 becomes 83 60. Five bytes hold the 35 bits that a 32-bit value may need.
void varLength(std::vector<std::uint8_t>& out, uint32_t value) {
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = value & 0x7F;
    while ((value >>= 7) != 0) bytes[n++] = static_cast<uint8_t>(0x80 | (value & 0x7F));
    while (n > 0) out.push_back(bytes[--n]);
}

} // namespace

// Turns a name such as "C#5" into a MIDI key, or returns -1 when the octave is missing, the text
// is malformed or the key falls outside 0..127. C4 is 60 and C-1 is 0.
int keyOf(std::string_view name) {
    size_t used = 0;
    int pc = pitchClass(name, used);
    if (pc < 0 || used >= name.size()) return -1;
    std::string_view octaveText = name.substr(used);
    int octave = 0;
    bool negative = octaveText[0] == '-';
    if (negative) octaveText.remove_prefix(1);
    if (octaveText.empty()) return -1;
    for (char c : octaveText) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        octave = octave * 10 + (c - '0');
    }
    if (negative) octave = -octave;
    // B#/Cb move the octave with the letter, as they are spelled.
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    // A letter's position in this string is its distance in semitones from C: D is at 2, F at 5, B
    // at 11.
    auto natural = static_cast<int>(std::string_view("C D EF G A B").find(letter));
    int shift = used == 2 ? (name[1] == '#' ? 1 : -1) : 0;
    // The accidental is added after the octave, so B#3 is 48 + 11 + 1 = 60, the same key as C4,
    // and Cb4 is 59.
    int key = (octave + 1) * 12 + natural + shift;
    return key >= 0 && key <= 127 ? key : -1;
}

Score parseScore(std::string_view text, const std::string& origin) { return Parser(text, origin).parse(); }

Score readScore(const std::filesystem::path& path) {
    std::optional<std::string> text = readText(path);
    if (!text) throw Error(path.string() + ": cannot be read");
    // With an empty origin, parse errors carry the line number but not the path.
    return parseScore(*text, "");
}

// Collects the events with absolute ticks, sorts them, then writes them with the time between
// neighbours, as MIDI requires, into one track behind a header.
std::vector<std::uint8_t> toMidi(const Score& score, double tailSeconds) {
    struct Event {
        long tick;
        // Ranks events on the same tick: tempo, instrument setup, note-offs, note-ons, closing
        // event. Offs come before ons so that a repeated key is released before it is struck again
        // and the new note is not cut.
        int order;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Event> events;
    auto ticks = [](double beats) { return std::lround(beats * kTicksPerBeat); };
    // MIDI gives the tempo as microseconds per beat in three bytes, highest first: 120 beats a
    // minute is 500000, or 07 A1 20.
    auto microsPerBeat = static_cast<uint32_t>(std::lround(60'000'000.0 / score.tempo));
    events.push_back({0,
                      0,
                      {0xFF, 0x51, 0x03, static_cast<uint8_t>(microsPerBeat >> 16),
                       static_cast<uint8_t>(microsPerBeat >> 8), static_cast<uint8_t>(microsPerBeat)}});
    for (const Instrument& ins : score.instruments) {
        auto ch = static_cast<uint8_t>(ins.channel);
        if (ins.channel != kDrumChannel)
            events.push_back({0, 1, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(ins.program)}});
        events.push_back({0, 1, {static_cast<uint8_t>(0xB0 | ch), 7, static_cast<uint8_t>(ins.volume)}});
        events.push_back({0, 1, {static_cast<uint8_t>(0xB0 | ch), 10, static_cast<uint8_t>(ins.pan)}});
        events.push_back({0, 1, {static_cast<uint8_t>(0xB0 | ch), 91, static_cast<uint8_t>(ins.reverb)}});
        events.push_back({0, 1, {static_cast<uint8_t>(0xB0 | ch), 93, 0}});
    }
    for (const Note& note : score.notes) {
        auto ch = static_cast<uint8_t>(note.channel);
        auto key = static_cast<uint8_t>(note.key);
        long on = ticks(note.beat);
        // A note lasts at least one tick. If a tiny length rounded to nothing, its off would sort
        // before its own on and the key would stay down.
        long off = std::max(on + 1, ticks(note.beat + note.length));
        events.push_back({on, 3, {static_cast<uint8_t>(0x90 | ch), key, static_cast<uint8_t>(note.velocity)}});
        events.push_back({off, 2, {static_cast<uint8_t>(0x80 | ch), key, 0}});
    }
    double tailBeats = tailSeconds / score.beatSeconds();
    long end = ticks(score.bars * score.beatsPerBar + tailBeats);
    // The end-of-track mark below follows the last event with no delay, so this event is what
    // holds the track open for the tail.
    events.push_back(
        {end, 4, {0xB0, 7, static_cast<uint8_t>(score.instruments.empty() ? 100 : score.instruments[0].volume)}});
    // Stability keeps events of equal tick and rank in the order they were added, so an
    // instrument's program change stays ahead of its controllers.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });

    std::vector<std::uint8_t> track;
    long last = 0;
    for (const Event& e : events) {
        varLength(track, static_cast<uint32_t>(e.tick - last));
        last = e.tick;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});

    // The header holds 6 bytes of data: format 0, one track, and 480 ticks a beat stored as 01 E0.
    // The track's tag follows directly.
    std::vector<std::uint8_t> file = {'M',
                                      'T',
                                      'h',
                                      'd',
                                      0,
                                      0,
                                      0,
                                      6,
                                      0,
                                      0,
                                      0,
                                      1,
                                      static_cast<uint8_t>(kTicksPerBeat >> 8),
                                      static_cast<uint8_t>(kTicksPerBeat & 0xFF),
                                      'M',
                                      'T',
                                      'r',
                                      'k'};
    auto size = static_cast<uint32_t>(track.size());
    // MIDI stores sizes highest byte first, unlike WAVE. The size covers the end-of-track mark but
    // not the track's own 8-byte header.
    file.insert(file.end(), {static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(size >> 16),
                             static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size)});
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

} // namespace pv::bake::sound
