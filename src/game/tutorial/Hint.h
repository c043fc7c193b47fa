#pragma once

#include <string>

#include "platform/Component.h"

// The hint box that flies in with a tutorial text and out again.
class Hint : public platform::Component {
public:
    void Show(const std::string& message);
    void Hide();
    // The text while the box flies in or is shown; empty otherwise.
    [[nodiscard]] const std::string& VisibleText() const { return text_; }

private:
    std::string text_;
};
