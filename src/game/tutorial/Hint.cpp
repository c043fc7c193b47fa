#include "game/tutorial/Hint.h"

void Hint::Show(const std::string& message) {
    text_ = message;
}

void Hint::Hide() {
    text_.clear();
}
