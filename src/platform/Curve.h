#pragma once

#include <memory>
#include <vector>

namespace platform {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A designer curve: cubic Hermite between keys, held at the end values outside them. Its keys
// never change, so copies share them: every effect that is made takes its curves along.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    [[nodiscard]] float Evaluate(float time) const;
    [[nodiscard]] const std::vector<Keyframe>& Keys() const;

    // A straight line from (0, 0) to (1, 1); what a curve left unset by the designer does.
    [[nodiscard]] static Curve Linear();

private:
    std::shared_ptr<const std::vector<Keyframe>> keys_;
};

}  // namespace platform
