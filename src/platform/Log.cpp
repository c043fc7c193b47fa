/*
 * Sends each line either to the calling thread's LogHold or, without one, to the process-wide
 * sinks, with stderr as the fallback. The level methods all end in Write, which makes that choice.
 * LogCapture and LogSilence attach a sink for their lifetime, while LogHold swaps a thread-local
 * pointer and so leaves other threads' lines alone.
 */
#include "platform/Log.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

struct Sinks {
    std::vector<std::pair<int, Log::Sink>> list;
    int nextId = 1;
    bool echo = false;
};

Sinks& sinks() {
    static Sinks instance;
    return instance;
}

// Where this thread's lines go while a LogHold holds them.
thread_local std::vector<LogLine>* held = nullptr;

const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Information:
            return "I ";
        case LogLevel::Warning:
            return "W ";
        case LogLevel::Error:
            return "E ";
    }
    return "? ";
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Information, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    // Checked before the sinks, so a held line reaches neither them nor stderr unless its taker
    // writes it again.
    if (held != nullptr) {
        held->push_back({level, std::string(text)});
        return;
    }
    Sinks& s = sinks();
    if (s.list.empty() || s.echo) {
        // The length is passed because a string_view need not end in a zero byte.
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    }
    // A sink may log or detach itself, so walk over a copy.
    auto copy = s.list;
    for (auto& entry : copy) {
        entry.second(level, text);
    }
}

int Log::AddSink(Sink sink) {
    Sinks& s = sinks();
    int id = s.nextId++;
    s.list.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& list = sinks().list;
    std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetEcho(bool echo) {
    sinks().echo = echo;
}

// Holds nest: the outer one is put back on destruction, so they must end in reverse order, on the
// thread that made them.
LogHold::LogHold() : outer_(held) {
    held = &lines_;
}

LogHold::~LogHold() {
    held = outer_;
}

std::vector<LogLine> LogHold::Take() {
    return std::exchange(lines_, {});
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

// The empty sink quiets stderr just by making the list non-empty; with echo on, lines still go
// there, and other sinks still get theirs.
LogSilence::LogSilence() : id_(Log::AddSink([](LogLevel, std::string_view) {})) {}

LogSilence::~LogSilence() {
    Log::RemoveSink(id_);
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& line : lines_) {
        n += line.level == level ? 1 : 0;
    }
    return n;
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : lines_) {
        if (line.text == text) {
            return true;
        }
    }
    return false;
}

std::vector<LogLine> LogCapture::Take() {
    return std::exchange(lines_, {});
}

}  // namespace platform
