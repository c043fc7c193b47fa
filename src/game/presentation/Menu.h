#pragma once

#include <string>
#include <vector>

#include "game/presentation/SingletonComponent.h"
#include "platform/Handle.h"

namespace platform {
class SceneObject;
class TextLabel;
}  // namespace platform
class MenuStart;
class MenuTop;
class MenuExpanding;
class ProgressBar;

// The menu controller: switches between the start, game, tutorial and expanded screens, offers
// the skip-turn button, and hands the game's counters over to the statistics and records.
class Menu : public SingletonComponent<Menu> {
public:
    enum class Screen { Start, Game, Tutorial, Menu };

    platform::Handle<MenuStart> menuStart;
    platform::Handle<MenuTop> menuTop;
    platform::Handle<MenuExpanding> menuExpanding;
    platform::Handle<platform::SceneObject> skipTurnButton;
    // Score, turns, hits on monsters, castles built, chests opened, in that order.
    std::vector<platform::Handle<ProgressBar>> bars;
    platform::Handle<platform::TextLabel> highestScore;
    platform::Handle<platform::TextLabel> longestGame;

    // Open from the moment the slide-in is asked for, not only once fully out.
    [[nodiscard]] bool MenuExpanded() const;
    // The button that opens and closes the expanded menu; none when it is not wired.
    [[nodiscard]] platform::SceneObject* MenuButton() const;
    void SetStartScreen(const std::string& s);
    void SetDefaultGameScreen();
    void SetTutorialGameScreen();
    void SetExpandedMenuScreen();
    void SetSkipTurn(bool b);
    void FlushProgress();

    // The screen asked for last, the start button's caption and whether the skip-turn button is
    // shown: what the scripted mode reports.
    [[nodiscard]] Screen CurrentScreen() const { return screen_; }
    [[nodiscard]] std::string StartCaption() const;
    [[nodiscard]] bool SkipTurnShown() const;

private:
    void UpdateBars();
    void showGameScreen(bool topShown);
    void showSkipTurn(bool shown);
    [[nodiscard]] ProgressBar* presentBar(std::size_t index) const;

    bool skipTurnEnabled = false;
    Screen screen_ = Screen::Start;
    std::string startCaption_;
};
