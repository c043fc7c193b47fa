/*
 * Passes the caption on to the start button, if wired.
 */
#include "game/presentation/MenuStart.h"

void MenuStart::SetDescription(const std::string& s) {
    if (FieldButtonStart* button = buttonRestart.get()) {
        button->SetDescription(s);
    }
}
