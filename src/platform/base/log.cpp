/*
 * Formats log lines and passes each, under one mutex, to the installed function or, without one,
 * to standard error.
 */
#include "platform/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace pv {
namespace {
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
std::function<void(std::string_view)>& sink() {
    static std::function<void(std::string_view)> s;
    return s;
}
} // namespace

void setLogSink(std::function<void(std::string_view)> s) {
    std::lock_guard lock(sinkMutex());
    sink() = std::move(s);
}

void logLine(std::string_view line) {
    std::lock_guard lock(sinkMutex());
    if (sink()) {
        // The mutex is still held here, so a sink must not log or replace the sink itself.
        sink()(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void logf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring the text uses up an argument list, so the first pass takes a copy.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        // One byte extra for the terminator, cut off again below.
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(n));
    }
    va_end(args);
    logLine(text);
}

} // namespace pv
