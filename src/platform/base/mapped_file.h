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

    std::string_view bytes() const { return {data_, size_}; }

private:
    MappedFile(const char* data, size_t size) : data_(data), size_(size) {}
    const char* data_;
    size_t size_;
};

} // namespace pv
