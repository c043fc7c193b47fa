#pragma once

#include <string>

#include "game/presentation/SingletonComponent.h"

// The menu controller: which screen is shown, the skip-turn offer and the records.
class Menu : public SingletonComponent<Menu> {
public:
    enum class Screen { Start, Game, Tutorial, Menu };

    void SetStartScreen(const std::string& caption);
    void SetDefaultGameScreen();
    void SetTutorialGameScreen();
    void SetExpandedMenuScreen();
    void SetSkipTurn(bool skipTurn);
    [[nodiscard]] bool MenuExpanded() const { return screen_ == Screen::Menu; }
    void FlushProgress();

    [[nodiscard]] Screen CurrentScreen() const { return screen_; }
    [[nodiscard]] const std::string& StartCaption() const { return startCaption_; }
    [[nodiscard]] bool SkipTurnShown() const { return skipTurn_; }

private:
    Screen screen_ = Screen::Start;
    std::string startCaption_;
    bool skipTurn_ = false;
};
