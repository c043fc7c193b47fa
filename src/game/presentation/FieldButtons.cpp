/*
 * Ties the menu, restart, skip and start buttons to their actions; each handler passes the press
 * on to the Menu or FieldManager instance.
 */
#include "game/presentation/FieldButtons.h"

#include "game/board/FieldManager.h"
#include "game/presentation/Menu.h"
#include "platform/TextLabel.h"

void FieldButtonMenu::OnToggle() {
    // The base class has already flipped toggleValue, so true means the menu is to open.
    if (toggleValue) {
        Menu::Instance().SetExpandedMenuScreen();
    } else {
        Menu::Instance().SetDefaultGameScreen();
    }
    UpdateSprite(toggleValue);
}

void FieldButtonRestart::OnTap() {
    FieldManager::Instance().StartNewGame();
}

void FieldButtonSkipTurn::OnTap() {
    FieldManager::Instance().AdvanceToNextTurn();
}

void FieldButtonStart::SetDescription(const std::string& s) {
    if (platform::TextLabel* label = description.get()) {
        label->text = s;
    }
}

void FieldButtonStart::OnTap() {
    FieldManager::Instance().ExitStartScreen();
}
