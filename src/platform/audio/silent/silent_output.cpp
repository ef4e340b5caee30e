#include "platform/audio/silent/silent_output.h"

namespace pv::audio {
namespace {

// Remembers only that the file decodes.
class SilentSound final : public PreparedSound {
public:
    size_t bytes() const override { return sizeof(*this); }
};

} // namespace

PreparedRef SilentOutput::prepare(Pcm /*pcm*/) { return std::make_shared<SilentSound>(); }

} // namespace pv::audio
