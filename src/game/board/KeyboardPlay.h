#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace platform {
class SceneObject;
struct Input;
}  // namespace platform
class FieldBase;
class FieldManager;

// Play from the keyboard or a game controller: a focus ring over one board cell or one shown
// button. The arrows, WASD, the D-pad and the stick move it; Space, Enter and the pad's A tap the
// focused tile (Shift+Space, U, Y, or A held while pushing up pull it) through the same road as a
// touch; Tab and Shift+Tab go through the buttons; M and the pad's Start and B open and close
// the menu. The ring shows from the first key and hides again on pointer input.
class KeyboardPlay : public platform::Component {
public:
    // The buttons in Tab order; those not shown at the moment are skipped.
    std::vector<platform::Handle<platform::SceneObject>> buttons;
    platform::Handle<platform::SceneObject> ring;
    platform::Handle<FieldManager> fieldManager;
    // How high a focused tile stands, as a held tile stands while pulled.
    float focusRaise = 0.5f;

    [[nodiscard]] bool RingShown() const { return shown_; }
    // The focused cell, or (-1, -1) while a button or nothing is focused.
    [[nodiscard]] int FocusX() const { return onBoard() ? cellX_ : -1; }
    [[nodiscard]] int FocusY() const { return onBoard() ? cellY_ : -1; }
    // The focused button's object, or none.
    [[nodiscard]] platform::SceneObject* FocusedButton() const;

protected:
    void Update() override;
    void LateUpdate() override;

private:
    [[nodiscard]] bool onBoard() const { return button_ < 0; }
    [[nodiscard]] FieldBase* focusedTile(const FieldManager& manager) const;
    [[nodiscard]] bool shownButton(int index) const;
    void moveFocus(const FieldManager& manager, int dx, int dy);
    void snapToTile(const FieldManager& manager);
    void stepButton(int step);
    void settleFocus(const FieldManager& manager);
    void press(FieldManager& manager, bool pull);
    void toggleMenu(bool wantOpen);

    int cellX_ = 2;
    int cellY_ = 2;
    int button_ = -1;  // the focused button's index, or -1 on the board
    bool shown_ = false;
    bool padArmed_ = false;  // A went down on a tile and nothing else has used it yet
    platform::Vec3 lastPointer_;
};
