/*
 * Slides the panel through MenuBase, then gives the button the resulting state, so the base call
 * must come first.
 */
#include "game/presentation/MenuExpanding.h"

void MenuExpanding::ShowImmediate(bool show) {
    MenuBase::ShowImmediate(show);
    followWithButton();
}

void MenuExpanding::Show(bool show) {
    MenuBase::Show(show);
    followWithButton();
}

void MenuExpanding::followWithButton() {
    if (FieldButtonMenu* button = buttonMenu.get()) {
        button->UpdateSprite(showing);
    }
}
