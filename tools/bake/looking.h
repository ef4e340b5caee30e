#pragma once
// Pictures of baked assets to look at: a contact sheet of a folder, a film strip of frames, the
// characters placed as a scene places them.

#include <filesystem>
#include <string>

namespace pv::bake {

/// Lays out every PNG of `folder` whose name contains `match` on a grid, each over its name and
/// scaled down to at most `cell` pixels a side (200 when 0),
/// on a checkerboard that shows transparency. Throws Error when there is nothing to show.
void writeContactSheet(const std::filesystem::path& folder, const std::string& match, int columns, int cell,
                       const std::filesystem::path& output);

/// Puts the frames of `pattern` (a path with one %d, or %02d) side by side, numbered from
/// 0 or 1 to the last in a row that exists. Throws Error when no frame exists.
void writeFilmStrip(const std::string& pattern, const std::filesystem::path& output);

/// Poses a character (NAME.json with NAME.atlas and its pages beside it) through one of its
/// animations with the game's own skeleton code and puts `frames` evenly timed poses side by
/// side, each over its time, with the origin marked. Throws Error when the character does not
/// load or lacks the animation.
void writeAnimationStrip(const std::filesystem::path& json, const std::string& animation, int frames,
                         const std::filesystem::path& output);

/// Draws characters where a scene puts them, on a plain 1024 x 768 room with a grid of 100
/// units, each with its box and its origin marked, to check sizes and places. The table has the
/// columns name, skeleton (a character of `assets`, or empty for a node that only places its
/// children), parent (a name above, whose place it counts from), x, y, sx, sy, animation and
/// time (the pose shown). Throws Error naming the row at fault.
void writeStage(const std::filesystem::path& table, const std::filesystem::path& assets,
                const std::filesystem::path& output);

} // namespace pv::bake
