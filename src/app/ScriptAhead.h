#pragma once

#include <istream>
#include <streambuf>
#include <string>

// A script read ahead to its first command and then read again from its start: whether it
// begins with a recorded state (`seed`, `pref`), and so plays on a store in memory rather than
// the player's, is known before the game starts.
class ScriptAhead {
public:
    explicit ScriptAhead(std::istream& script);
    ScriptAhead(const ScriptAhead&) = delete;
    ScriptAhead& operator=(const ScriptAhead&) = delete;

    [[nodiscard]] bool StartsWithAState() const { return startsWithAState_; }
    // The whole script, from its first line.
    [[nodiscard]] std::istream& Script() { return script_; }

private:
    // What was read ahead, then the rest of the script.
    class Again : public std::streambuf {
    public:
        Again(std::streambuf& rest, std::string ahead);

    protected:
        int_type underflow() override;

    private:
        std::streambuf& rest_;
        std::string ahead_;
        bool aheadGiven_ = false;
        char restBuffer_[4096] = {};
    };

    bool startsWithAState_ = false;
    Again again_;
    std::istream script_;
};
