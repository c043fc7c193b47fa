#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Information, Warning, Error };

// Log lines at three levels. Lines go to every sink; with no sink attached they go to stderr.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Whether lines also go to stderr while sinks are attached.
    static void SetEcho(bool echo);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects every line while it lives; tests read what was logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<LogLine>& Lines() const { return lines_; }
    [[nodiscard]] int Count(LogLevel level) const;
    [[nodiscard]] bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }
    // Hands over the lines gathered so far and starts a new list.
    [[nodiscard]] std::vector<LogLine> Take();

private:
    int id_ = -1;
    std::vector<LogLine> lines_;
};

// Holds the lines this thread logs while it lives instead of writing them: work done ahead on a
// thread of its own says what it found when the work is taken up, in the order of the log then.
class LogHold {
public:
    LogHold();
    ~LogHold();
    LogHold(const LogHold&) = delete;
    LogHold& operator=(const LogHold&) = delete;

    // Hands over the lines held so far.
    [[nodiscard]] std::vector<LogLine> Take();

private:
    std::vector<LogLine> lines_;
    std::vector<LogLine>* outer_ = nullptr;
};

// Drops every line while it lives and keeps none, for long runs whose lines nobody reads: a
// capture would hold every line of the run.
class LogSilence {
public:
    LogSilence();
    ~LogSilence();
    LogSilence(const LogSilence&) = delete;
    LogSilence& operator=(const LogSilence&) = delete;

private:
    int id_ = -1;
};

}  // namespace platform
