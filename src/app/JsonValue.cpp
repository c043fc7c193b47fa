#include "app/JsonValue.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

// A strict JSON reader straight over the file's bytes: anything the format does not allow
// (comments, trailing commas, broken UTF-8, lone surrogates, text after the value) fails the
// whole file, so a typo never loads half the values.
class Reader {
public:
    explicit Reader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {
        // A byte-order mark some editors write is not part of the data.
        if (text.substr(0, 3) == "\xEF\xBB\xBF") {
            at_ += 3;
        }
    }

    // False when the bytes are not one JSON value.
    bool Read(JsonValue& value) {
        skipSpace();
        if (!value_(value, 0)) {
            return false;
        }
        skipSpace();
        return at_ == end_;
    }

private:
    // Deeper than any tuning needs; a file nested beyond it is malformed rather than a crash.
    static constexpr int kDeepest = 256;

    void skipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r')) {
            ++at_;
        }
    }

    bool take(char c) {
        if (at_ != end_ && *at_ == c) {
            ++at_;
            return true;
        }
        return false;
    }

    bool word(std::string_view w) {
        if (static_cast<std::size_t>(end_ - at_) < w.size() ||
            std::string_view(at_, w.size()) != w) {
            return false;
        }
        at_ += w.size();
        return true;
    }

    bool value_(JsonValue& value, int depth) {
        if (at_ == end_ || depth > kDeepest) {
            return false;
        }
        switch (*at_) {
            case '{':
                return table(value, depth);
            case '[':
                return list(value, depth);
            case '"':
                value.kind = JsonValue::Kind::Text;
                return string(value.text);
            case 't':
                value.kind = JsonValue::Kind::Flag;
                value.flag = true;
                return word("true");
            case 'f':
                value.kind = JsonValue::Kind::Flag;
                return word("false");
            case 'n':
                return word("null");
            default:
                value.kind = JsonValue::Kind::Number;
                return number(value.number);
        }
    }

    bool table(JsonValue& value, int depth) {
        ++at_;
        value.kind = JsonValue::Kind::Table;
        skipSpace();
        if (take('}')) {
            return true;
        }
        do {
            skipSpace();
            std::string key;
            if (at_ == end_ || *at_ != '"' || !string(key)) {
                return false;
            }
            skipSpace();
            if (!take(':')) {
                return false;
            }
            skipSpace();
            JsonValue member;
            if (!value_(member, depth + 1)) {
                return false;
            }
            // A key given twice keeps its last value.
            bool replaced = false;
            for (std::size_t i = 0; i < value.keys.size() && !replaced; ++i) {
                if (value.keys[i] == key) {
                    value.items[i] = std::move(member);
                    replaced = true;
                }
            }
            if (!replaced) {
                value.keys.push_back(std::move(key));
                value.items.push_back(std::move(member));
            }
            skipSpace();
        } while (take(','));
        return take('}');
    }

    bool list(JsonValue& value, int depth) {
        ++at_;
        value.kind = JsonValue::Kind::List;
        skipSpace();
        if (take(']')) {
            return true;
        }
        do {
            skipSpace();
            value.items.emplace_back();
            if (!value_(value.items.back(), depth + 1)) {
                return false;
            }
            skipSpace();
        } while (take(','));
        return take(']');
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    bool number(float& out) {
        const char* start = at_;
        take('-');
        if (!take('0')) {
            if (at_ == end_ || !isDigit(*at_)) {
                return false;
            }
            while (at_ != end_ && isDigit(*at_)) {
                ++at_;
            }
        }
        bool whole = true;
        if (take('.')) {
            whole = false;
            if (at_ == end_ || !isDigit(*at_)) {
                return false;
            }
            while (at_ != end_ && isDigit(*at_)) {
                ++at_;
            }
        }
        if (take('e') || take('E')) {
            whole = false;
            if (!take('+')) {
                take('-');
            }
            if (at_ == end_ || !isDigit(*at_)) {
                return false;
            }
            while (at_ != end_ && isDigit(*at_)) {
                ++at_;
            }
        }
        // The token is copied to end it; it is short.
        const std::string token(start, at_);
        // A whole number is read as one and then made a float, so "-0" is 0 and a large count
        // rounds once, not twice; one beyond 64 bits is read as a fraction.
        if (whole) {
            char* stop = nullptr;
            errno = 0;
            if (token[0] == '-') {
                const long long n = std::strtoll(token.c_str(), &stop, 10);
                if (errno == 0) {
                    out = static_cast<float>(n);
                    return true;
                }
            } else {
                const unsigned long long n = std::strtoull(token.c_str(), &stop, 10);
                if (errno == 0) {
                    out = static_cast<float>(n);
                    return true;
                }
            }
        }
        double fraction = 0;
        if (!shortDecimal(token, fraction)) {
            fraction = std::strtod(token.c_str(), nullptr);
        }
        out = static_cast<float>(fraction);
        return true;
    }

    // A fraction of at most 15 significant digits times a power of ten a double holds exactly
    // (up to 1e22) is one exact number divided or multiplied by another, which rounds once and
    // so gives what strtod gives; strtod works through long double, which costs far more (in
    // the browser most of reading the tuning). False for any other, left to strtod. The token
    // has been checked already.
    static bool shortDecimal(const std::string& token, double& out) {
        static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        constexpr int kLargest = 22;
        constexpr int kMostDigits = 15;
        std::size_t at = 0;
        const bool negative = token[at] == '-';
        at += negative ? 1 : 0;
        std::uint64_t digits = 0;
        int significant = 0;
        int exponent = 0;
        bool point = false;
        for (; at < token.size() && (isDigit(token[at]) || token[at] == '.'); ++at) {
            if (token[at] == '.') {
                point = true;
                continue;
            }
            exponent -= point ? 1 : 0;
            if (digits == 0 && token[at] == '0') {
                continue;
            }
            if (++significant > kMostDigits) {
                return false;
            }
            digits = digits * 10 + static_cast<std::uint64_t>(token[at] - '0');
        }
        if (at < token.size()) {
            ++at;  // the e
            const bool down = token[at] == '-';
            at += token[at] == '-' || token[at] == '+' ? 1 : 0;
            int written = 0;
            for (; at < token.size(); ++at) {
                if (written > 1000) {
                    return false;
                }
                written = written * 10 + (token[at] - '0');
            }
            exponent += down ? -written : written;
        }
        double value = static_cast<double>(digits);
        if (digits != 0 && exponent < 0) {
            if (-exponent > kLargest) {
                return false;
            }
            value /= kTens[-exponent];
        } else if (digits != 0) {
            if (exponent > kLargest) {
                return false;
            }
            value *= kTens[exponent];
        }
        out = negative ? -value : value;
        return true;
    }

    static void append(std::string& out, char32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    bool hex4(char32_t& code) {
        if (end_ - at_ < 4) {
            return false;
        }
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *at_++;
            const int digit = isDigit(c)               ? c - '0'
                              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                              : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                       : -1;
            if (digit < 0) {
                return false;
            }
            code = code << 4 | static_cast<char32_t>(digit);
        }
        return true;
    }

    // The bytes of one UTF-8 character after its lead byte, in the ranges that encode a code
    // point once (no overlong forms, no surrogates, nothing past U+10FFFF).
    bool utf8Tail(unsigned char lead, std::string& out) {
        int more = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead == 0xE0) {
            more = 2;
            low = 0xA0;
        } else if (lead == 0xED) {
            more = 2;
            high = 0x9F;
        } else if (lead >= 0xE1 && lead <= 0xEF) {
            more = 2;
        } else if (lead == 0xF0) {
            more = 3;
            low = 0x90;
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            more = 3;
        } else if (lead == 0xF4) {
            more = 3;
            high = 0x8F;
        } else {
            return false;
        }
        out += static_cast<char>(lead);
        for (int i = 0; i < more; ++i) {
            if (at_ == end_) {
                return false;
            }
            const auto next = static_cast<unsigned char>(*at_);
            if (next < low || next > high) {
                return false;
            }
            out += *at_++;
            low = 0x80;
            high = 0xBF;
        }
        return true;
    }

    bool string(std::string& out) {
        ++at_;  // the opening quote
        while (at_ != end_) {
            // Plain characters are taken a run at a time.
            const char* run = at_;
            while (at_ != end_ && *at_ != '"' && *at_ != '\\' &&
                   static_cast<unsigned char>(*at_) >= 0x20 &&
                   static_cast<unsigned char>(*at_) < 0x80) {
                ++at_;
            }
            out.append(run, at_);
            if (at_ == end_) {
                break;
            }
            const auto c = static_cast<unsigned char>(*at_++);
            if (c == '"') {
                return true;
            }
            if (c < 0x20) {
                return false;  // control characters are written escaped
            }
            if (c >= 0x80) {
                if (!utf8Tail(c, out)) {
                    return false;
                }
                continue;
            }
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (at_ == end_) {
                return false;
            }
            switch (*at_++) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    char32_t code = 0;
                    if (!hex4(code) || (code >= 0xDC00 && code <= 0xDFFF)) {
                        return false;
                    }
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        // The first half of a pair, which the second must follow.
                        char32_t second = 0;
                        if (!word("\\u") || !hex4(second) || second < 0xDC00 || second > 0xDFFF) {
                            return false;
                        }
                        code = 0x10000 + ((code - 0xD800) << 10) + (second - 0xDC00);
                    }
                    append(out, code);
                    break;
                }
                default:
                    return false;
            }
        }
        return false;  // the text never ends
    }

    const char* at_;
    const char* end_;
};

}  // namespace

bool ReadJson(std::string_view text, JsonValue& value) {
    return Reader(text).Read(value);
}
