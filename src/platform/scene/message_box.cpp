#include "platform/scene/message_box.h"

#include "platform/base/log.h"

#include <string>

namespace pv {
namespace {
std::function<void(std::string_view, std::string_view)>& hook() {
    static std::function<void(std::string_view, std::string_view)> h;
    return h;
}
} // namespace

void messageBox(std::string_view text, std::string_view title) {
    logf("Message box \"%s\": %s", std::string(title).c_str(), std::string(text).c_str());
    if (hook()) hook()(text, title);
}

void setMessageBoxHook(std::function<void(std::string_view, std::string_view)> h) { hook() = std::move(h); }

} // namespace pv
