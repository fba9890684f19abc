/*
 * Routes log lines through one process-wide sink that can be swapped at run time. Each capture
 * keeps a copy of the sink it replaced, so nested captures must end in reverse order of creation.
 */
#include "engine/Log.h"

#include <cstdio>
#include <utility>

namespace eng {
namespace {

bool g_verbose = false;

void DefaultSink(LogLevel level, std::string_view text) {
    if (level == LogLevel::Log && !g_verbose) return;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

// Built on first use, so logging already works from static constructors in other source files.
Log::Sink& CurrentSink() {
    static Log::Sink sink = DefaultSink;
    return sink;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) { CurrentSink()(level, text); }

void Log::SetSink(Sink sink) { CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink); }

void Log::SetVerbose(bool verbose) { g_verbose = verbose; }

LogCapture::LogCapture() : previous_(CurrentSink()) {
    // The sink holds `this`, so the capture must stay at one address while installed.
    Log::SetSink([this](LogLevel level, std::string_view text) { entries_.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() { CurrentSink() = previous_; }

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& e : entries_)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace eng
