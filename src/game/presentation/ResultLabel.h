#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class TextLabel;
}

// A short line that says what just happened at a tile (what an opened chest gave): it rises
// slowly, fades out and removes itself. Its shadow is a child of the text.
class ResultLabel : public platform::Component {
public:
    float duration = 1.8f;
    float rise = 0.6f;
    platform::Handle<platform::TextLabel> text;
    platform::Handle<platform::TextLabel> shadow;

    void Setup(const std::string& line);

protected:
    void Update() override;

private:
    float lerp = 0;
};
