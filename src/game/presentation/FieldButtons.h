#pragma once

#include <string>

#include "game/presentation/FieldButton.h"

namespace platform {
class TextLabel;
}

// Opens and closes the expanded menu.
class FieldButtonMenu : public FieldButton {
protected:
    void OnToggle() override;
};

// Abandons the game and starts a new one.
class FieldButtonRestart : public FieldButton {
protected:
    void OnTap() override;
};

// Ends the turn without acting on a tile; shown only when no tile can be used.
class FieldButtonSkipTurn : public FieldButton {
protected:
    void OnTap() override;
};

// Leaves the start screen; its caption reads "new game" or "continue".
class FieldButtonStart : public FieldButton {
public:
    platform::Handle<platform::TextLabel> description;

    void SetDescription(const std::string& s);

protected:
    void OnTap() override;
};
