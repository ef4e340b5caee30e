#pragma once
// A file mapped read-only into memory. Its pages are read from the file only when touched,
// so a large file of which little is used (a font with every CJK glyph) costs little time or
// memory, and the pages can be dropped and read again under memory pressure. The file must
// not be cut short while it is mapped; asset files are only ever replaced whole.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace pv {

class MappedFile {
public:
    /// The file mapped; null when it cannot be opened or mapped, or is empty.
    static std::unique_ptr<MappedFile> open(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view bytes() const { return {static_cast<const char*>(base_), size_}; }

private:
    MappedFile(void* base, size_t size) : base_(base), size_(size) {}
    void* base_; // the mapping, read-only
    size_t size_;
};

} // namespace pv
