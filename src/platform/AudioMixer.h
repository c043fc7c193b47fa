#pragma once

#include <map>
#include <string>
#include <string_view>

namespace platform {

// Named float parameters in decibels; the backend applies them to the sound it plays.
class AudioMixer {
public:
    void SetFloat(std::string_view name, float decibels) { values_[std::string(name)] = decibels; }
    // False when the parameter was never set; `decibels` is then left alone.
    bool GetFloat(std::string_view name, float& decibels) const {
        auto it = values_.find(name);
        if (it == values_.end()) {
            return false;
        }
        decibels = it->second;
        return true;
    }
    // 0 dB is full volume, -80 dB silence.
    [[nodiscard]] float Gain(std::string_view name) const;

private:
    std::map<std::string, float, std::less<>> values_;
};

}  // namespace platform
