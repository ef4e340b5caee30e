/*
 * Logs the message first, then passes it to the host's dialog, whose call takes the title before
 * the text.
 */
#include "platform/scene/message_box.h"

#include "platform/base/log.h"
#include "platform/host/java_calls.h"

#include <string>

namespace pv {

void messageBox(std::string_view text, std::string_view title) {
    logf("Message box \"%s\": %s", std::string(title).c_str(), std::string(text).c_str());
    host::java::showMessageBox(std::string(title), std::string(text));
}

} // namespace pv
