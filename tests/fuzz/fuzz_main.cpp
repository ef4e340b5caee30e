// The libFuzzer entry of one reader, chosen when it is built (PLUMVALE_FUZZ_READER).
#include "tests/fuzz/readers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pv::fuzz::PLUMVALE_FUZZ_READER({reinterpret_cast<const char*>(data), size});
    return 0;
}
