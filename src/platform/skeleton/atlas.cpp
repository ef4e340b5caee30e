/*
 * Turns the text of an atlas into pages and regions, or into one line of error. Atlas::parse hands
 * its own vectors to an AtlasReader, whose run loop pulls one line at a time and decides by state,
 * indentation and colon whether the line names a page, sets a property or names a region. A
 * region's properties arrive after its name, so it is checked only when the next region, a blank
 * line or the end of the text closes it. The helpers report trouble through fail, which records
 * the first message and returns false, and that false travels straight up to parse.
 */
#include "platform/skeleton/atlas.h"

#include <charconv>
#include <limits>

namespace pv::skeleton {
namespace {

// Drops a trailing carriage return along with blanks, so text with Windows line endings reads the
// same as text without. The result is a view into the caller's text and copies nothing.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

/// Reads "a, b" (or a single "a" when count is 1) as integers.
bool parseInts(std::string_view text, int* out, int count) {
    // std::from_chars skips no leading blanks, hence the trim before each number. "12, -7" with
    // count 2 gives 12 and -7, while "12 7" fails for want of the comma. A number too large for
    // int comes back as an error code and also fails.
    for (int i = 0; i < count; ++i) {
        text = trim(text);
        if (i > 0) {
            if (text.empty() || text.front() != ',') return false;
            text = trim(text.substr(1));
        }
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out[i]);
        if (ec != std::errc()) return false;
        text = text.substr(static_cast<size_t>(end - text.data()));
    }
    // Anything left after the last number makes the whole value bad, so "12, 7, 3" is refused when
    // two are asked for. By then out has been written, so a caller must not use it after a false.
    return trim(text).empty();
}

/// Reads the atlas line by line, keeping the first error.
class AtlasReader {
public:
    AtlasReader(std::string_view text, std::string_view fileName) : text_(text), file_(fileName) {}

    bool run(std::vector<AtlasPage>& pages, std::vector<AtlasRegion>& regions) {
        // ExpectPage holds at the start and after a blank line, PageHeader from the picture's name
        // until its first region, and Regions from there to the next blank line.
        enum class State { ExpectPage, PageHeader, Regions };
        State state = State::ExpectPage;
        AtlasRegion* region = nullptr;
        while (nextLine()) {
            std::string_view raw = line_;
            std::string_view content = trim(raw);
            if (content.empty()) {
                // A blank line ends the page, so the region still open is checked before it is
                // forgotten. Further blank lines find no open region and change nothing.
                if (state != State::ExpectPage && !finishRegion(region, pages)) return false;
                region = nullptr;
                state = State::ExpectPage;
                continue;
            }
            // Indentation is taken from the untrimmed line, since it alone tells a region's
            // property from a page's property or a new name.
            bool indented = raw.front() == ' ' || raw.front() == '\t';
            size_t colon = content.find(':');
            if (state == State::ExpectPage) {
                if (indented || colon != std::string_view::npos)
                    return fail("expected the file name of a page picture, found '" + std::string(content) + "'");
                pages.push_back(AtlasPage{folder() + std::string(content)});
                state = State::PageHeader;
                continue;
            }
            if (indented) {
                if (!region) return fail("a region property comes before any region name");
                if (colon == std::string_view::npos)
                    return fail("expected 'key: value' in region '" + region->name + "'");
                if (!regionKey(*region, trim(content.substr(0, colon)), trim(content.substr(colon + 1)))) return false;
                continue;
            }
            // Page properties are taken only before the first region. Later an unindented line
            // with a colon falls through and is refused as an unexpected line.
            if (state == State::PageHeader && colon != std::string_view::npos) {
                if (!pageKey(pages.back(), trim(content.substr(0, colon)), trim(content.substr(colon + 1))))
                    return false;
                continue;
            }
            // A new region of the current page.
            if (!finishRegion(region, pages)) return false;
            // The size has to be known before any region opens, because finishRegion measures the
            // region against it.
            if (pages.back().width <= 0) return fail("page '" + pages.back().file + "' has no size");
            if (colon != std::string_view::npos)
                return fail("unexpected line '" + std::string(content) + "' among the regions");
            state = State::Regions;
            regions.push_back(AtlasRegion{std::string(content), static_cast<int>(pages.size()) - 1});
            // The pointer goes into a vector that grows, so it is good only until the next
            // push_back. That holds because the old region is finished before a new one is added
            // and the pointer is replaced right after.
            region = &regions.back();
            sawXy_ = sawSize_ = sawOrig_ = false;
        }
        // The last region may end with the text instead of a blank line, so it is closed here.
        if (state != State::ExpectPage && !finishRegion(region, pages)) return false;
        if (state == State::PageHeader && pages.back().width <= 0)
            return fail("page '" + pages.back().file + "' has no size");
        if (pages.empty()) return fail("no pages");
        return true;
    }

    const std::string& error() const { return error_; }

private:
    // Returns false both at the end of the text and on a zero byte. The second case sets error_
    // directly, and run may still return true after it, which is why parse looks at the error text
    // as well as the result.
    bool nextLine() {
        if (pos_ >= text_.size()) return false;
        size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) end = text_.size();
        line_ = text_.substr(pos_, end - pos_);
        // Steps over the line break. After a last line without one, pos_ lands one past the size,
        // which the test at the top allows for.
        pos_ = end + 1;
        ++lineNumber_;
        if (line_.find('\0') != std::string_view::npos) {
            error_ = std::string(file_) + ": line " + std::to_string(lineNumber_) + ": not a text file";
            pos_ = text_.size();
            return false;
        }
        return true;
    }

    /// Page pictures are named relative to the atlas's own folder.
    std::string folder() const {
        size_t slash = file_.rfind('/');
        return slash == std::string_view::npos ? std::string() : std::string(file_.substr(0, slash + 1));
    }

    // Returns false in every case, so callers can write "return fail(...)". A message already
    // recorded stays, since the first fault is the one worth reporting.
    bool fail(const std::string& what) {
        if (!error_.empty()) return false;
        error_ = std::string(file_) + ": ";
        if (lineNumber_ > 0) error_ += "line " + std::to_string(lineNumber_) + ": ";
        error_ += what;
        return false;
    }

    bool pageKey(AtlasPage& page, std::string_view key, std::string_view value) {
        if (key == "size") {
            int wh[2];
            if (!parseInts(value, wh, 2) || wh[0] <= 0 || wh[1] <= 0 || wh[0] > 16384 || wh[1] > 16384)
                return fail("page size must be two positive numbers up to 16384, found '" + std::string(value) + "'");
            page.width = wh[0];
            page.height = wh[1];
        } else if (key == "format") {
            // The picture file says what it holds; the packer's note is not needed.
        } else if (key == "filter") {
            // Pictures are always drawn smoothly; the line is there to say so.
            if (value != "Linear,Linear" && value != "Linear")
                return fail("only Linear,Linear filtering is supported, found '" + std::string(value) + "'");
        } else if (key == "repeat") {
            if (value != "none") return fail("repeating pages are not supported (repeat: " + std::string(value) + ")");
        } else {
            return fail("unknown page property '" + std::string(key) + "'");
        }
        return true;
    }

    bool regionKey(AtlasRegion& r, std::string_view key, std::string_view value) {
        // Parses into a local pair and writes the region's fields only once both numbers are good.
        // Negative numbers pass for offset alone; xy, size and orig refuse them.
        auto pair = [&](int& a, int& b, bool allowNegative) {
            int v[2];
            if (!parseInts(value, v, 2) || (!allowNegative && (v[0] < 0 || v[1] < 0)))
                return fail("region '" + r.name + "': " + std::string(key) + " must be two whole numbers, found '" +
                            std::string(value) + "'");
            a = v[0];
            b = v[1];
            return true;
        };
        if (key == "rotate") {
            if (value == "true" || value == "90")
                r.rotated = true;
            else if (value == "false" || value == "0")
                r.rotated = false;
            else
                return fail("region '" + r.name + "': rotate must be true or false, found '" + std::string(value) +
                            "'");
        } else if (key == "xy") {
            sawXy_ = true;
            return pair(r.x, r.y, false);
        } else if (key == "size") {
            sawSize_ = true;
            return pair(r.width, r.height, false);
        } else if (key == "orig") {
            sawOrig_ = true;
            return pair(r.originalWidth, r.originalHeight, false);
        } else if (key == "offset") {
            return pair(r.offsetX, r.offsetY, true);
        } else if (key == "index") {
            // Only -1, the mark of a picture that is not part of a sequence, is accepted.
            int index = 0;
            if (!parseInts(value, &index, 1) || index != -1)
                return fail("region '" + r.name +
                            "': numbered frame sequences are not supported (index: " + std::string(value) + ")");
        } else {
            return fail("region '" + r.name + "': unknown property '" + std::string(key) + "'");
        }
        return true;
    }

    bool finishRegion(AtlasRegion* r, const std::vector<AtlasPage>& pages) {
        if (!r) return true;
        if (!sawXy_ || !sawSize_) return fail("region '" + r->name + "' lacks xy or size");
        if (r->width <= 0 || r->height <= 0) return fail("region '" + r->name + "' has an empty size");
        // Without an orig line nothing was trimmed, so the untrimmed size equals the packed one.
        // The skeleton reader divides by these sizes, so zero must not get past the check below.
        if (!sawOrig_) {
            r->originalWidth = r->width;
            r->originalHeight = r->height;
        }
        if (r->originalWidth <= 0 || r->originalHeight <= 0) return fail("region '" + r->name + "' has an empty orig");
        const AtlasPage& page = pages[static_cast<size_t>(r->page)];
        // Width and height are stored as before the turn, so a rotated region swaps them on the
        // page. A 30 by 40 region at (10, 20) takes up 40 by 30 when rotated and needs a page of
        // at least 50 by 50.
        int packedW = r->rotated ? r->height : r->width;
        int packedH = r->rotated ? r->width : r->height;
        if (r->x + packedW > page.width || r->y + packedH > page.height)
            return fail("region '" + r->name + "' lies outside its page '" + page.file + "'");
        return true;
    }

    std::string_view text_;
    std::string_view file_;
    std::string_view line_;
    size_t pos_ = 0;
    int lineNumber_ = 0;
    bool sawXy_ = false, sawSize_ = false, sawOrig_ = false;
    std::string error_;
};

} // namespace

std::optional<Atlas> Atlas::parse(std::string_view text, std::string_view fileName, std::string* error) {
    Atlas atlas;
    AtlasReader reader(text, fileName);
    bool ok = reader.run(atlas.pages_, atlas.regions_);
    // A zero byte stops the reading without making run fail, so the error text is tested too. The
    // half-filled atlas is dropped in either case.
    if (!ok || !reader.error().empty()) {
        if (error) *error = reader.error().empty() ? std::string(fileName) + ": unreadable" : reader.error();
        return std::nullopt;
    }
    return atlas;
}

// Searches in file order and returns the first match, so of two regions with one name the earlier
// is used. The pointer goes into this atlas and must not outlive it.
const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    for (const AtlasRegion& r : regions_)
        if (r.name == name) return &r;
    return nullptr;
}

} // namespace pv::skeleton
