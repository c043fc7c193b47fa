#include "game/board/KeyboardPlay.h"

#include "game/board/FieldBase.h"
#include "game/board/FieldManager.h"
#include "game/presentation/Menu.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/SpriteDrawer.h"

using platform::Key;

namespace {

constexpr int kCells = FieldManager::fieldDimensions;

bool inBoard(int x, int y) {
    return x >= 0 && y >= 0 && x < kCells && y < kCells;
}

}  // namespace

platform::SceneObject* KeyboardPlay::FocusedButton() const {
    if (onBoard() || button_ >= static_cast<int>(buttons.size())) {
        return nullptr;
    }
    return buttons[static_cast<std::size_t>(button_)].get();
}

FieldBase* KeyboardPlay::focusedTile(const FieldManager& manager) const {
    const GameData* data = manager.ReadGameData();
    if (data == nullptr || !onBoard() || manager.IsOutOfBounds(cellX_, cellY_)) {
        return nullptr;
    }
    return data->fields.Get(cellX_, cellY_);
}

bool KeyboardPlay::shownButton(int index) const {
    if (index < 0 || index >= static_cast<int>(buttons.size())) {
        return false;
    }
    const platform::SceneObject* object = buttons[static_cast<std::size_t>(index)].get();
    return object != nullptr && scene().Clickable(*object);
}

void KeyboardPlay::snapToTile(const FieldManager& manager) {
    if (!manager.IsOutOfBounds(cellX_, cellY_)) {
        return;
    }
    // The board may hold only a few tiles (the tutorial grows it from one): the nearest to the
    // middle is taken, the first in the board's sweep among equals.
    int best = -1;
    for (int x = 0; x < kCells; ++x) {
        for (int y = 0; y < kCells; ++y) {
            if (manager.IsOutOfBounds(x, y)) {
                continue;
            }
            const int distance = (x - 2) * (x - 2) + (y - 2) * (y - 2);
            if (best < 0 || distance < best) {
                best = distance;
                cellX_ = x;
                cellY_ = y;
            }
        }
    }
}

void KeyboardPlay::moveFocus(const FieldManager& manager, int dx, int dy) {
    // A pad has no Tab: with the board at rest (the menu, the game-over panel, the start screen)
    // its directions go along the shown buttons in Tab order.
    if (!manager.TakesMoves()) {
        if (!onBoard()) {
            stepButton(dx < 0 || dy > 0 ? -1 : 1);
        }
        return;
    }
    if (!onBoard()) {
        button_ = -1;
        snapToTile(manager);
        return;
    }
    // Over cells without a tile to the next one that has one, or nowhere.
    for (int x = cellX_ + dx, y = cellY_ + dy; inBoard(x, y); x += dx, y += dy) {
        if (!manager.IsOutOfBounds(x, y)) {
            cellX_ = x;
            cellY_ = y;
            return;
        }
    }
    // Below the bottom row, the skip button while it is offered: of the buttons a turn may need,
    // the one the pad's Start and B do not reach.
    if (dy < 0) {
        const platform::SceneObject* skip = Menu::Instance().skipTurnButton.get();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (skip != nullptr && buttons[i].get() == skip && shownButton(static_cast<int>(i))) {
                button_ = static_cast<int>(i);
            }
        }
    }
}

void KeyboardPlay::stepButton(int step) {
    // The stops in order: the board (while it takes moves), then every shown button.
    const FieldManager* manager = fieldManager.get();
    const bool boardStop = manager != nullptr && manager->TakesMoves();
    const int stops = static_cast<int>(buttons.size()) + 1;
    int at = button_ + 1;  // the board is stop 0
    for (int i = 0; i < stops; ++i) {
        at = ((at + step) % stops + stops) % stops;
        if (at == 0 ? boardStop : shownButton(at - 1)) {
            button_ = at - 1;
            if (onBoard()) {
                snapToTile(*manager);
            }
            return;
        }
    }
}

void KeyboardPlay::settleFocus(const FieldManager& manager) {
    if (onBoard()) {
        if (manager.TakesMoves()) {
            snapToTile(manager);
        } else {
            stepButton(1);
        }
    } else if (!shownButton(button_)) {
        const int was = button_;
        stepButton(1);
        if (button_ == was) {
            button_ = -1;
        }
    }
}

void KeyboardPlay::press(FieldManager& manager, bool pull) {
    if (platform::SceneObject* object = FocusedButton()) {
        if (scene().Clickable(*object)) {
            scene().ClickObject(*object);
        }
        return;
    }
    if (FieldBase* tile = focusedTile(manager)) {
        manager.PlayAllowedAction(
            *tile, pull ? Restriction::ActionType::Raise : Restriction::ActionType::Tap);
    }
}

void KeyboardPlay::toggleMenu(bool wantOpen) {
    Menu& menu = Menu::Instance();
    platform::SceneObject* button = menu.MenuButton();
    if (button != nullptr && menu.MenuExpanded() != wantOpen && scene().Clickable(*button)) {
        scene().ClickObject(*button);
    }
}

void KeyboardPlay::Update() {
    FieldManager* manager = fieldManager.get();
    if (manager == nullptr) {
        return;
    }
    const platform::Input& in = scene().input;
    // A pointer at work takes over: the ring hides until the next key.
    if (in.pointerPressed ||
        (in.pointerKind != platform::PointerKind::None &&
         (in.pointerPosition.x != lastPointer_.x || in.pointerPosition.y != lastPointer_.y))) {
        shown_ = false;
        padArmed_ = false;
    }
    lastPointer_ = in.pointerPosition;

    auto down = [&](Key key) { return in.GetKeyDown(key); };
    const bool shift = in.GetKey(Key::Shift);
    const bool padHeld = in.GetKey(Key::PadA);
    int dx = 0;
    int dy = 0;
    if (down(Key::Left) || down(Key::A) || down(Key::PadLeft)) {
        dx = -1;
    } else if (down(Key::Right) || down(Key::D) || down(Key::PadRight)) {
        dx = 1;
    } else if (down(Key::Up) || down(Key::W) || (down(Key::PadUp) && !padArmed_)) {
        dy = 1;
    } else if (down(Key::Down) || down(Key::S) || down(Key::PadDown)) {
        dy = -1;
    }
    // Holding A on a tile and pushing up pulls it, and the A then taps nothing.
    const bool padPull = padArmed_ && padHeld && down(Key::PadUp);
    const bool padTap = padArmed_ && in.GetKeyUp(Key::PadA);
    const bool tap = (down(Key::Space) && !shift) || down(Key::Enter) || padTap;
    const bool pull = (down(Key::Space) && shift) || down(Key::U) || down(Key::PadY) || padPull;
    const bool padPress = down(Key::PadA);
    const bool tab = down(Key::Tab);

    if (down(Key::M)) {
        toggleMenu(!Menu::Instance().MenuExpanded());
    } else if (down(Key::PadStart)) {
        toggleMenu(true);
    } else if (down(Key::PadB)) {
        toggleMenu(false);
    }

    const bool anyMove = dx != 0 || dy != 0 || tap || pull || padPress || tab;
    if (!anyMove) {
        if (shown_) {
            settleFocus(*manager);
        }
        return;
    }
    if (!shown_) {
        // The first key shows where the focus is; only Tab moves it as well.
        shown_ = true;
        padArmed_ = false;
        settleFocus(*manager);
        if (tab) {
            stepButton(shift ? -1 : 1);
        }
        return;
    }
    settleFocus(*manager);
    if (tab) {
        stepButton(shift ? -1 : 1);
    } else if (dx != 0 || dy != 0) {
        moveFocus(*manager, dx, dy);
    } else if (padPress && !onBoard()) {
        press(*manager, false);
    } else if (padPress) {
        padArmed_ = true;
    } else if (pull || tap) {
        padArmed_ = false;
        press(*manager, pull);
    }
}

void KeyboardPlay::LateUpdate() {
    platform::SceneObject* ringObject = ring.get();
    if (ringObject == nullptr) {
        return;
    }
    const FieldManager* manager = fieldManager.get();
    platform::SceneObject* target = nullptr;
    if (shown_ && manager != nullptr) {
        if (platform::SceneObject* object = FocusedButton()) {
            target = scene().Clickable(*object) ? object : nullptr;
        } else if (manager->TakesMoves()) {
            if (FieldBase* tile = focusedTile(*manager)) {
                // A focused tile stands raised as a held one does.
                tile->SetHeight(focusRaise);
                const platform::SpriteDrawer* top = tile->fieldTop.get();
                target = top != nullptr ? &top->gameObject() : &tile->gameObject();
            }
        }
    }
    ringObject->SetActive(target != nullptr);
    if (target != nullptr) {
        // Just nearer than what it rings, and as large as a button is scaled.
        const platform::Vec3 at = target->worldPosition();
        ringObject->SetWorldPosition({at.x, at.y, at.z - 0.01f});
        ringObject->localScale = onBoard() ? platform::Vec3{1, 1, 1} : target->localScale;
    }
}
