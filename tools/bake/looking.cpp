/*
 * Draws PNG pictures with cairo, for a person to look at. The contact sheet and the film strip
 * load PNG files into Picture values and share writeGrid, differing in how they choose files and
 * size the cells. The animation strip and the stage load a character, pose it with the skeleton
 * code and paint it through drawPose, which works in skeleton space and relies on the caller to
 * set the transform first. Nothing is kept between calls: surfaces and contexts belong to smart
 * pointers, so they are released on return and on a throw alike.
 */
#include "looking.h"

#include "files.h"
#include "job.h"
#include "table.h"

#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/data_cache.h"
#include "platform/skeleton/skeleton.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace pv::bake {

namespace fs = std::filesystem;

namespace {

// Lets a unique_ptr own a cairo surface, which must be released by cairo's own call and not by
// delete. Cairo counts references, so a surface that a context still uses outlives this release.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Cairo = std::unique_ptr<cairo_t, CairoDeleter>;

// Width and height are kept in the file's own pixels, because writeGrid needs them both to find
// the scale and to print the true size in the label.
struct Picture {
    std::string label;
    Surface surface;
    int width = 0;
    int height = 0;
};

// Cairo hands back a surface in an error state, not a null pointer, when a file is missing or does
// not decode. The status is therefore what has to be tested, and both cases end in the same
// message.
Picture load(const fs::path& file, std::string label) {
    Surface s(cairo_image_surface_create_from_png(file.c_str()));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw Error(file.string() + ": not a PNG");
    Picture p;
    p.width = cairo_image_surface_get_width(s.get());
    p.height = cairo_image_surface_get_height(s.get());
    p.surface = std::move(s);
    p.label = std::move(label);
    return p;
}

/// A grey checkerboard, so that transparent parts and white parts can be told apart.
void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    const double cell = 8;
    // The clip trims the last row and column of squares: an area 20 wide gets squares at 0, 8 and
    // 16, and the third would reach 24. Save and restore keep that clip from affecting what the
    // caller draws next.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (double cy = y; cy < y + h; cy += cell) {
        for (double cx = x; cx < x + w; cx += cell) {
            bool dark = (static_cast<int>((cx - x) / cell) + static_cast<int>((cy - y) / cell)) % 2 != 0;
            cairo_set_source_rgb(cr, dark ? 0.80 : 0.90, dark ? 0.80 : 0.90, dark ? 0.80 : 0.90);
            cairo_rectangle(cr, cx, cy, cell, cell);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

/// Draws pictures in cells of `cell` pixels, scaled down to fit, each over its label.
void writeGrid(std::vector<Picture>& pictures, int columns, int cell, const fs::path& output) {
    // Each cell is followed below by a strip of labelHeight for its text, and pad separates cells
    // and borders the sheet. Needs at least one column, since the count is divided by it, and
    // pictures with a size above zero.
    const int labelHeight = 18;
    const int pad = 6;
    // Division rounded up, so a part-filled last row still gets its space: 7 pictures in 3 columns
    // give (7 + 3 - 1) / 3 = 3 rows. With cells of 200 the sheet is then 3 * 206 + 6 = 624 wide
    // and 3 * 224 + 6 = 678 high.
    int rows = static_cast<int>((pictures.size() + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns));
    int width = columns * (cell + pad) + pad;
    int height = rows * (cell + labelHeight + pad) + pad;
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    Cairo cr(cairo_create(sheet.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_select_font_face(cr.get(), "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), 11);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto& p = pictures[i];
        double x = pad + static_cast<double>(static_cast<int>(i) % columns) * (cell + pad);
        double y = pad + static_cast<double>(static_cast<int>(i) / columns) * (cell + labelHeight + pad);
        checkerboard(cr.get(), x, y, cell, cell);
        // The tighter side decides, and 1.0 caps it so that small pictures are not blown up. A 400
        // x 100 picture in a cell of 200 gets min(1, 0.5, 2) = 0.5, becomes 200 x 50 and is
        // centred with 75 pixels above it.
        double scale =
            std::min(1.0, std::min(static_cast<double>(cell) / p.width, static_cast<double>(cell) / p.height));
        double w = p.width * scale;
        double h = p.height * scale;
        cairo_save(cr.get());
        cairo_translate(cr.get(), x + (cell - w) / 2, y + (cell - h) / 2);
        cairo_scale(cr.get(), scale, scale);
        cairo_set_source_surface(cr.get(), p.surface.get(), 0, 0);
        cairo_paint(cr.get());
        cairo_restore(cr.get());
        std::string text = p.label + " " + std::to_string(p.width) + "x" + std::to_string(p.height);
        // Clipped to the cell's width, so that a long path is cut off instead of running into the
        // next label.
        cairo_save(cr.get());
        cairo_rectangle(cr.get(), x, y + cell, cell, labelHeight);
        cairo_clip(cr.get());
        cairo_set_source_rgb(cr.get(), 0.2, 0.15, 0.25);
        cairo_move_to(cr.get(), x + 2, y + cell + 13);
        cairo_show_text(cr.get(), text.c_str());
        cairo_restore(cr.get());
    }
    cairo_surface_flush(sheet.get());
    // A surface that could not be created, for example because its size is beyond cairo's limit,
    // is also noticed here: drawing on it does nothing, and the write returns its error.
    if (cairo_surface_write_to_png(sheet.get(), output.c_str()) != CAIRO_STATUS_SUCCESS)
        throw Error("cannot write " + output.string());
}

/// The pattern with its %d (or %0Nd) replaced by n.
std::string frameName(const std::string& pattern, int n) {
    // Only the first % is considered, and it must start a whole %d. The throw matters to
    // writeFilmStrip: a pattern without a number would name the same file for each n, and its loop
    // would not end.
    size_t at = pattern.find('%');
    if (at == std::string::npos) throw Error(pattern + ": no %d in the pattern");
    size_t end = at + 1;
    int width = 0;
    while (end < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[end])))
        width = width * 10 + (pattern[end++] - '0');
    if (end >= pattern.size() || pattern[end] != 'd') throw Error(pattern + ": no %d in the pattern");
    std::string digits = std::to_string(n);
    // The width is a minimum, filled with zeros: %02d turns 7 into 07 and leaves 123 as it is.
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return pattern.substr(0, at) + digits + pattern.substr(end + 1);
}

/// Draws a posed skeleton in skeleton space (the caller's transform maps it to the picture).
void drawPose(cairo_t* cr, const skeleton::SkeletonData& data, const skeleton::Skeleton& pose,
              const std::vector<Surface>& pages) {
    // Slots are painted in draw order, later ones over earlier ones. A slot for which
    // attachmentCorners gives no corners is skipped before its attachment index is used.
    for (int slot : pose.drawOrder()) {
        Vec2 q[4];
        if (!pose.attachmentCorners(slot, q)) continue;
        const auto& att = data.attachments()[static_cast<size_t>(pose.slots()[static_cast<size_t>(slot)].attachment)];
        const auto& page = data.pages()[static_cast<size_t>(att.page)];
        // The page pixels of three corners, and the affine map that takes them to q.
        double u0 = att.uvs[0] * page.width, v0 = att.uvs[1] * page.height;
        double u1 = att.uvs[2] * page.width, v1 = att.uvs[3] * page.height;
        double u2 = att.uvs[4] * page.width, v2 = att.uvs[5] * page.height;
        cairo_matrix_t toPage;
        // Takes the unit square to the page: (0,0) to corner 0, (1,0) to corner 1 and (0,1) to
        // corner 2. toSkeleton does the same for the posed corners, so inverting this one and
        // chaining the two leads from page pixels to the skeleton. Because it goes by corners, a
        // region that lies turned on its page needs no special case.
        cairo_matrix_init(&toPage, u1 - u0, v1 - v0, u2 - u0, v2 - v0, u0, v0);
        cairo_matrix_t toSkeleton;
        cairo_matrix_init(&toSkeleton, q[1].x - q[0].x, q[1].y - q[0].y, q[2].x - q[0].x, q[2].y - q[0].y, q[0].x,
                          q[0].y);
        // The inversion fails when the three page corners lie on one line. Such a region has no
        // area to show, so the slot is passed over.
        if (cairo_matrix_invert(&toPage) != CAIRO_STATUS_SUCCESS) continue;
        cairo_matrix_t pageToSkeleton;
        // Cairo applies the first matrix first: page to unit square, then unit square to skeleton.
        cairo_matrix_multiply(&pageToSkeleton, &toPage, &toSkeleton);
        cairo_save(cr);
        // Corners 2 and 3 are visited in swapped order because the corners come row by row, not
        // around the edge; 0, 1, 2, 3 would cross over itself. The clip is set before the page
        // transform, while coordinates are still skeleton units, and keeps the page's other
        // regions out of the picture.
        cairo_move_to(cr, q[0].x, q[0].y);
        cairo_line_to(cr, q[1].x, q[1].y);
        cairo_line_to(cr, q[3].x, q[3].y);
        cairo_line_to(cr, q[2].x, q[2].y);
        cairo_close_path(cr);
        cairo_clip(cr);
        cairo_transform(cr, &pageToSkeleton);
        cairo_set_source_surface(cr, pages[static_cast<size_t>(att.page)].get(), 0, 0);
        const auto& colour = pose.slots()[static_cast<size_t>(slot)].color;
        // The two alphas multiply: a slot at 0.5 with an attachment at 0.5 is painted at 0.25.
        cairo_paint_with_alpha(cr, colour.a * att.color.a);
        cairo_restore(cr);
    }
}

/// The page pictures of a loaded character, from the folder of its files.
std::vector<Surface> loadPages(const skeleton::SkeletonData& data, const fs::path& folder) {
    // Kept in the order of data.pages(), because drawPose uses an attachment's page number as the
    // index into both lists.
    std::vector<Surface> pages;
    for (const auto& page : data.pages()) {
        Surface s(cairo_image_surface_create_from_png((folder / page.file).c_str()));
        if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw Error(page.file + ": not a PNG");
        pages.push_back(std::move(s));
    }
    return pages;
}

/// A character's files, read and checked by the game's loader.
std::shared_ptr<const skeleton::SkeletonData> loadCharacter(const fs::path& json) {
    // The atlas is found by name alone: hero.json needs hero.atlas in the same folder.
    fs::path atlasFile = json;
    atlasFile.replace_extension(".atlas");
    auto jsonText = readText(json);
    auto atlasText = readText(atlasFile);
    if (!jsonText || !atlasText) throw Error(json.string() + ": needs " + atlasFile.filename().string() + " beside it");
    std::string error;
    auto data = skeleton::loadSkeleton(json.filename().string(), *jsonText, atlasFile.filename().string(), *atlasText,
                                       1, &error);
    if (!data) throw Error(error);
    return data;
}

} // namespace

void writeContactSheet(const fs::path& folder, const std::string& match, int columns, int cell,
                       const fs::path& output) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        // The match is tested against the path below the folder, so it can pick out a subfolder as
        // well as a file name. An empty match takes every PNG.
        std::string name = entry.path().lexically_relative(folder).string();
        if (match.empty() || name.find(match) != std::string::npos) files.push_back(entry.path());
    }
    if (files.empty()) throw Error(folder.string() + ": no pictures to show");
    // The order in which a directory is walked is unspecified; sorting gives the same sheet for
    // the same files.
    std::sort(files.begin(), files.end());
    std::vector<Picture> pictures;
    for (const auto& f : files) pictures.push_back(load(f, f.lexically_relative(folder).string()));
    // The square root rounded up gives a nearly square grid: 10 pictures make 4 columns and so 3
    // rows.
    if (columns <= 0)
        columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(pictures.size())))));
    writeGrid(pictures, columns, cell > 0 ? cell : 200, output);
}

void writeFilmStrip(const std::string& pattern, const fs::path& output) {
    std::vector<Picture> frames;
    // Numbering from 0 is tried first, and from 1 only when there is no frame 0. Either run stops
    // at the first missing number, so frames after a gap are not shown.
    for (int first : {0, 1}) {
        for (int n = first;; ++n) {
            std::string name = frameName(pattern, n);
            if (!fs::exists(name)) break;
            frames.push_back(load(name, std::to_string(n)));
        }
        if (!frames.empty()) break;
    }
    if (frames.empty()) throw Error(pattern + ": no frames");
    // One cell size serves the whole strip, taken from the longest side of any frame. Frames up to
    // 400 pixels keep their size; larger ones are scaled down by writeGrid.
    int cell = 0;
    for (const auto& f : frames) cell = std::max({cell, f.width, f.height});
    writeGrid(frames, static_cast<int>(frames.size()), std::min(cell, 400), output);
}

void writeAnimationStrip(const fs::path& json, const std::string& animation, int frames, const fs::path& output) {
    auto data = loadCharacter(json);
    const skeleton::Animation* anim = data->findAnimation(animation);
    if (!anim) throw Error(json.string() + " has no animation \"" + animation + "\"");
    auto pages = loadPages(*data, json.parent_path());
    // An animation without length has a single pose to show, and a request for zero or fewer
    // frames still gives one.
    frames = std::max(1, anim->duration > 0 ? frames : 1);

    // Pose every frame first, to find the box that holds them all.
    skeleton::Skeleton pose(data);
    auto poseAt = [&](int i) {
        // Dividing by frames - 1 puts the last pose exactly at the end: 8 frames over 1.4 s are
        // 0.2 s apart, from 0 to 1.4. A single frame is shown at 0, which also avoids dividing by
        // zero.
        float t = frames > 1 ? anim->duration * static_cast<float>(i) / static_cast<float>(frames - 1) : 0;
        // The one skeleton is reused for all frames, so each starts again from the setup pose and
        // carries nothing over from the frame before. World transforms come last, since they build
        // on the values the animation has set.
        pose.setToSetupPose();
        skeleton::applyAnimation(*anim, pose, t, false);
        pose.updateWorldTransform();
        return t;
    };
    // Starting from zero keeps the origin inside the box even when the character stands away from
    // it, so the cross drawn there stays in view.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < frames; ++i) {
        poseAt(i);
        Rect b = pose.bounds();
        minX = std::min<double>(minX, b.minX());
        minY = std::min<double>(minY, b.minY());
        maxX = std::max<double>(maxX, b.maxX());
        maxY = std::max<double>(maxY, b.maxY());
    }
    const double pad = 10, label = 18;
    double cellW = maxX - minX + 2 * pad, cellH = maxY - minY + 2 * pad;
    // Shrinks the longer side of a cell to 360 pixels and never enlarges: a cell of 600 x 720
    // units gets 0.5 and takes 300 x 360 pixels. Eight of them make a strip 2400 wide and 378 high
    // with the label.
    double scale = std::min(1.0, 360.0 / std::max(cellW, cellH));
    int width = static_cast<int>(std::ceil(cellW * scale * frames));
    int height = static_cast<int>(std::ceil(cellH * scale + label));
    Surface strip(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    Cairo cr(cairo_create(strip.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_select_font_face(cr.get(), "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), 11);

    for (int i = 0; i < frames; ++i) {
        float t = poseAt(i);
        double left = i * cellW * scale;
        checkerboard(cr.get(), left, 0, cellW * scale, cellH * scale);
        cairo_save(cr.get());
        // Skeleton space, y up, to the cell's pixels.
        cairo_translate(cr.get(), left + (pad - minX) * scale, (pad + maxY) * scale);
        // The negative y scale flips the picture upright. With the shift above, the point (minX,
        // maxY) lands pad * scale pixels from the cell's left and top edges.
        cairo_scale(cr.get(), scale, -scale);
        drawPose(cr.get(), *data, pose, pages);
        // The origin: where a scene puts the character.
        cairo_set_source_rgb(cr.get(), 0.9, 0.2, 0.3);
        // Line widths are scaled with everything else, so dividing by the scale keeps the cross 2
        // pixels thick. Its arms are 8 units long and shrink with the character.
        cairo_set_line_width(cr.get(), 2 / scale);
        cairo_move_to(cr.get(), -8, 0);
        cairo_line_to(cr.get(), 8, 0);
        cairo_move_to(cr.get(), 0, -8);
        cairo_line_to(cr.get(), 0, 8);
        cairo_stroke(cr.get());
        // The time is written after the flip is undone, or its letters would be upside down.
        cairo_restore(cr.get());
        char text[32];
        std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(t));
        cairo_set_source_rgb(cr.get(), 0.2, 0.15, 0.25);
        cairo_move_to(cr.get(), left + 4, cellH * scale + 13);
        cairo_show_text(cr.get(), text);
    }
    cairo_surface_flush(strip.get());
    if (cairo_surface_write_to_png(strip.get(), output.c_str()) != CAIRO_STATUS_SUCCESS)
        throw Error("cannot write " + output.string());
}

void writeStage(const fs::path& tableFile, const fs::path& assets, const fs::path& output) {
    auto table = readTable(tableFile);
    requireColumns(table, {"name", "skeleton", "parent", "x", "y", "sx", "sy", "animation", "time"});
    const int width = 1024, height = 768;
    Surface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    Cairo cr(cairo_create(picture.get()));
    // A plain room: wall, floor, and a grid of 100 units to read places by.
    cairo_set_source_rgb(cr.get(), 0.80, 0.94, 0.90);
    cairo_paint(cr.get());
    cairo_set_source_rgb(cr.get(), 1.0, 0.92, 0.78);
    cairo_rectangle(cr.get(), 0, height - 260, width, 260);
    cairo_fill(cr.get());
    cairo_set_line_width(cr.get(), 1);
    cairo_set_source_rgba(cr.get(), 0.26, 0.16, 0.31, 0.18);
    cairo_select_font_face(cr.get(), "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr.get(), 10);
    for (int v = 0; v <= 1000; v += 100) {
        // The half pixel centres a line of width 1 on one column of pixels; on a whole coordinate
        // it would smear over two.
        cairo_move_to(cr.get(), v + 0.5, 0);
        cairo_line_to(cr.get(), v + 0.5, height);
        cairo_move_to(cr.get(), 0, height - v - 0.5);
        cairo_line_to(cr.get(), width, height - v - 0.5);
        cairo_stroke(cr.get());
        char text[16];
        std::snprintf(text, sizeof text, "%d", v);
        cairo_move_to(cr.get(), v + 2, height - 2);
        cairo_show_text(cr.get(), text);
        cairo_move_to(cr.get(), 2, height - v - 2);
        cairo_show_text(cr.get(), text);
    }

    struct Placed {
        cairo_matrix_t node; // node space to design space
    };
    // Nodes by row name, filled as the table is read, so a parent has to stand above its children.
    // A repeated name replaces the earlier node for the rows that follow.
    std::map<std::string, Placed> placed;
    // Characters by name with their pages, so that one used in several rows is read from disk
    // once.
    std::map<std::string, std::pair<std::shared_ptr<const skeleton::SkeletonData>, std::vector<Surface>>> loaded;
    auto number = [&](const TableRow& row, const char* column, double fallback) {
        const std::string& text = row[column];
        if (text.empty()) return fallback;
        try {
            return std::stod(text);
        } catch (const std::exception&) {
            throw Error(tableFile.string() + " line " + std::to_string(row.line) + ": " + column + " is no number");
        }
    };
    for (const auto& row : table.rows) {
        const std::string at = tableFile.string() + " line " + std::to_string(row.line) + ": ";
        cairo_matrix_t node;
        // The scale is applied to a point before the shift, so a row's own sx and sy do not move
        // its x and y.
        cairo_matrix_init_translate(&node, number(row, "x", 0), number(row, "y", 0));
        cairo_matrix_scale(&node, number(row, "sx", 1), number(row, "sy", 1));
        if (!row["parent"].empty()) {
            auto parent = placed.find(row["parent"]);
            if (parent == placed.end()) throw Error(at + "no row \"" + row["parent"] + "\" above");
            cairo_matrix_t combined;
            // The row's own placing first, then its parent's: a child at (10, 0) under a parent at
            // (300, 200) with scale 2 ends up at (320, 200).
            cairo_matrix_multiply(&combined, &node, &parent->second.node);
            node = combined;
        }
        // Stored before the test for an empty skeleton, so that a row which draws nothing can
        // still be a parent.
        placed[row["name"]] = {node};
        if (row["skeleton"].empty()) continue; // a node that only places its children

        auto& character = loaded[row["skeleton"]];
        if (!character.first) {
            character.first = loadCharacter(assets / (row["skeleton"] + ".json"));
            character.second = loadPages(*character.first, assets);
        }
        const auto& data = *character.first;
        skeleton::Skeleton pose(character.first);
        pose.setToSetupPose();
        if (!row["animation"].empty()) {
            const auto* anim = data.findAnimation(row["animation"]);
            if (!anim) throw Error(at + row["skeleton"] + " has no animation \"" + row["animation"] + "\"");
            skeleton::applyAnimation(*anim, pose, static_cast<float>(number(row, "time", 0)), false);
        }
        pose.updateWorldTransform();

        cairo_save(cr.get());
        cairo_matrix_t screen;
        cairo_matrix_init(&screen, 1, 0, 0, -1, 0, height); // design space, y up, to the picture
        cairo_matrix_t full;
        cairo_matrix_multiply(&full, &node, &screen);
        cairo_transform(cr.get(), &full);
        drawPose(cr.get(), data, pose, character.second);
        // Its box and its origin, as the scene sees them.
        Rect b = pose.bounds();
        // The root of the determinant is the node's mean scale, and abs removes the sign that the
        // y flip gives it. At half size it is 0.5, so the line is 3 units wide and 1.5 pixels on
        // the picture.
        cairo_set_line_width(cr.get(), 1.5 / std::sqrt(std::abs(full.xx * full.yy - full.xy * full.yx)));
        cairo_set_source_rgba(cr.get(), 0.24, 0.66, 0.96, 0.8);
        cairo_rectangle(cr.get(), b.minX(), b.minY(), b.maxX() - b.minX(), b.maxY() - b.minY());
        cairo_stroke(cr.get());
        cairo_restore(cr.get());
        // The origin is turned into pixels and marked outside the node's transform, so the cross
        // keeps its size and the name stays upright and readable at whatever scale the row has.
        double ox = 0, oy = 0;
        cairo_matrix_transform_point(&full, &ox, &oy);
        cairo_set_source_rgb(cr.get(), 0.9, 0.2, 0.3);
        cairo_set_line_width(cr.get(), 2);
        cairo_move_to(cr.get(), ox - 8, oy);
        cairo_line_to(cr.get(), ox + 8, oy);
        cairo_move_to(cr.get(), ox, oy - 8);
        cairo_line_to(cr.get(), ox, oy + 8);
        cairo_stroke(cr.get());
        cairo_move_to(cr.get(), ox + 4, oy + 12);
        cairo_show_text(cr.get(), row["name"].c_str());
    }
    cairo_surface_flush(picture.get());
    if (cairo_surface_write_to_png(picture.get(), output.c_str()) != CAIRO_STATUS_SUCCESS)
        throw Error("cannot write " + output.string());
}

} // namespace pv::bake
