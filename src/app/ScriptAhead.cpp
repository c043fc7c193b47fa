#include "app/ScriptAhead.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace {

// Reads up to the end of the script's first line that holds a command (blank lines and
// comments before it are passed over), or no further than a line the script may hold; the
// command's first word goes to `first`.
std::string readAhead(std::streambuf& in, std::string& first) {
    constexpr std::size_t kFarthest = 1 << 16;
    std::string ahead;
    std::string line;
    for (;;) {
        const int c = in.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            break;
        }
        ahead.push_back(static_cast<char>(c));
        if (c != '\n') {
            line.push_back(static_cast<char>(c));
            if (ahead.size() < kFarthest) {
                continue;
            }
        }
        std::istringstream words(line.substr(0, line.find('#')));
        if (words >> first || ahead.size() >= kFarthest) {
            break;
        }
        line.clear();
    }
    if (first.empty()) {
        std::istringstream words(line.substr(0, line.find('#')));
        words >> first;
    }
    return ahead;
}

}  // namespace

ScriptAhead::Again::Again(std::streambuf& rest, std::string ahead)
    : rest_(rest), ahead_(std::move(ahead)) {}

std::streambuf::int_type ScriptAhead::Again::underflow() {
    if (!aheadGiven_ && !ahead_.empty()) {
        aheadGiven_ = true;
        setg(ahead_.data(), ahead_.data(), ahead_.data() + ahead_.size());
        return traits_type::to_int_type(ahead_[0]);
    }
    aheadGiven_ = true;
    // What the script's own buffer holds already is taken at once; beyond it one character at a
    // time, so that a script fed line by line is never waited on for more than it has sent.
    const std::streamsize held = rest_.in_avail();
    if (held > 0) {
        const std::streamsize taken =
            rest_.sgetn(restBuffer_, std::min<std::streamsize>(held, sizeof restBuffer_));
        setg(restBuffer_, restBuffer_, restBuffer_ + taken);
        return traits_type::to_int_type(restBuffer_[0]);
    }
    const int_type c = rest_.sbumpc();
    if (traits_type::eq_int_type(c, traits_type::eof())) {
        return c;
    }
    restBuffer_[0] = traits_type::to_char_type(c);
    setg(restBuffer_, restBuffer_, restBuffer_ + 1);
    return c;
}

ScriptAhead::ScriptAhead(std::istream& script)
    : again_(*script.rdbuf(),
             [&] {
                 std::string first;
                 std::string ahead = readAhead(*script.rdbuf(), first);
                 startsWithAState_ = first == "seed" || first == "pref";
                 return ahead;
             }()),
      script_(&again_) {}
