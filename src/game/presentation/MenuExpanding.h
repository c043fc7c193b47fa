#pragma once

#include "game/presentation/FieldButtons.h"
#include "game/presentation/MenuBase.h"
#include "platform/Handle.h"

// The full menu with the statistics, the records and the sound switches. The menu button follows
// it, so a menu opened by game over closes with one press.
class MenuExpanding : public MenuBase {
public:
    platform::Handle<FieldButtonMenu> buttonMenu;

    void ShowImmediate(bool showing) override;
    void Show(bool showing) override;

private:
    void followWithButton();
};
