/*
 * Drives which menu panels are on screen and moves a game's counters into the stored statistics
 * and records. Each screen setter records the screen, then tells the start panel, top strip and
 * expanded panel to show or hide, and settles the skip-turn button. Opening the expanded menu also
 * loads the bars with lifetime and current values; FlushProgress later starts their animation and
 * banks the counters. Handles are tested before use, so an unwired widget is passed over.
 */
#include "game/presentation/Menu.h"

#include "game/board/FieldManager.h"
#include "game/persistence/Progress.h"
#include "game/presentation/FieldButtons.h"
#include "game/presentation/MenuExpanding.h"
#include "game/presentation/MenuStart.h"
#include "game/presentation/MenuTop.h"
#include "game/presentation/ProgressBar.h"
#include "platform/AudioSource.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"

namespace {

constexpr std::size_t kBarCount = 5;

// The lifetime statistic of each bar, read and added, with the game's counter it takes in.
struct Statistic {
    // Plain function pointers and a member pointer let UpdateBars and FlushProgress treat the five
    // statistics in one loop each.
    int (*get)();
    void (*add)(int);
    int GameData::*counter;
};

// Row i belongs to bars[i], so the order here must match the order in which the bars are wired.
const Statistic kStatistics[kBarCount] = {
    {&Progress::GetStatScore, &Progress::AddStatScore, &GameData::score},
    {&Progress::GetStatTurns, &Progress::AddStatTurns, &GameData::turns},
    {&Progress::GetStatDamagedMonster, &Progress::AddStatDamagedMonster, &GameData::damagedMonster},
    {&Progress::GetStatCastleBuilt, &Progress::AddStatCastleBuild, &GameData::castleBuilt},
    {&Progress::GetStatChestLooted, &Progress::AddStatChestLooted, &GameData::chestLooted},
};

void setText(const platform::Handle<platform::TextLabel>& label, int value) {
    if (platform::TextLabel* text = label.get()) {
        text->text = std::to_string(value);
    }
}

}  // namespace

// A missing panel is logged and counts as closed, so callers get an answer either way.
bool Menu::MenuExpanded() const {
    const MenuExpanding* panel = menuExpanding.get();
    if (panel == nullptr) {
        platform::Log::Error("No menuExpanding assigned!");
        return false;
    }
    return panel->Showing();
}

platform::SceneObject* Menu::MenuButton() const {
    const MenuExpanding* panel = menuExpanding.get();
    FieldButtonMenu* button = panel != nullptr ? panel->buttonMenu.get() : nullptr;
    return button != nullptr ? &button->gameObject() : nullptr;
}

// The panels jump to their end positions here, while the game screens let the strip and the
// expanded panel slide. The caption is also kept in startCaption_, so StartCaption can answer
// without a wired button.
void Menu::SetStartScreen(const std::string& s) {
    screen_ = Screen::Start;
    startCaption_ = s;
    if (MenuStart* start = menuStart.get()) {
        start->ShowImmediate(true);
        start->SetDescription(s);
    }
    if (MenuTop* top = menuTop.get()) {
        top->ShowImmediate(false);
        top->ShowCrops(false);
    }
    if (MenuExpanding* expanding = menuExpanding.get()) {
        expanding->ShowImmediate(false);
    }
    showSkipTurn(skipTurnEnabled);
}

void Menu::SetDefaultGameScreen() {
    screen_ = Screen::Game;
    showGameScreen(true);
}

void Menu::SetTutorialGameScreen() {
    screen_ = Screen::Tutorial;
    showGameScreen(false);
}

// Shared by the normal game and the tutorial, which differ only in whether the strip is out; the
// berry counter is on in both. The start panel vanishes at once, the other two slide.
void Menu::showGameScreen(bool topShown) {
    if (MenuStart* start = menuStart.get()) {
        start->ShowImmediate(false);
    }
    if (MenuTop* top = menuTop.get()) {
        top->Show(topShown);
        top->ShowCrops(true);
    }
    if (MenuExpanding* expanding = menuExpanding.get()) {
        expanding->Show(false);
    }
    showSkipTurn(skipTurnEnabled);
}

void Menu::SetExpandedMenuScreen() {
    screen_ = Screen::Menu;
    MenuExpanding* expanding = menuExpanding.get();
    // Must be asked before Show(true) below, which turns Showing() true at once. A menu that is
    // already open makes no second sound.
    if (expanding != nullptr && !expanding->Showing()) {
        if (platform::AudioSource* sound = FieldManager::Instance().AudioMenuExpanding.get()) {
            sound->Play();
        }
    }
    if (MenuStart* start = menuStart.get()) {
        start->ShowImmediate(false);
    }
    if (MenuTop* top = menuTop.get()) {
        top->Show(true);
        top->ShowCrops(false);
    }
    if (expanding != nullptr) {
        expanding->Show(true);
    }
    // The offer is kept for the next game screen.
    showSkipTurn(false);
    UpdateBars();
}

void Menu::SetSkipTurn(bool b) {
    skipTurnEnabled = b;
    showSkipTurn(b);
}

// Touches only the button, never skipTurnEnabled, so the expanded menu can hide the button and a
// later screen can bring it back.
void Menu::showSkipTurn(bool shown) {
    if (platform::SceneObject* button = skipTurnButton.get()) {
        button->SetActive(shown);
    }
}

// Gives null both for an index past the wired list and for an empty handle, so fewer than five
// bars will do.
ProgressBar* Menu::presentBar(std::size_t index) const {
    return index < bars.size() ? bars[index].get() : nullptr;
}

void Menu::UpdateBars() {
    const GameData* data = FieldManager::Instance().ReadGameData();
    // After a game over the counters are already in the lifetime values and stand at zero.
    // Reloading then would set old and new alike and wipe out the growth still to be animated.
    if (data != nullptr && data->isGameOver) {
        return;
    }
    for (std::size_t i = 0; i < kBarCount; ++i) {
        if (ProgressBar* bar = presentBar(i)) {
            const int lifetime = kStatistics[i].get();
            // With a lifetime of 100 and 30 in this game, the bar gets 100 as old and 130 as new.
            // Without a game both are 100. The saturating sum keeps a huge lifetime from
            // overflowing.
            const int current = data != nullptr ? data->*kStatistics[i].counter : 0;
            bar->SetOldValue(static_cast<float>(lifetime));
            bar->SetNewValue(static_cast<float>(platform::SaturatingAdd(lifetime, current)));
        }
    }
    setText(highestScore, Progress::GetBestScore());
    setText(longestGame, Progress::GetBestTurns());
}

// Banks the running game: records first, then statistics, then the counters go to zero so that a
// later flush does not count them again. The bars are not given new values here; they animate
// between those of the last UpdateBars.
void Menu::FlushProgress() {
    GameData* data = FieldManager::Instance().ReadGameData();
    // A game over was handed over already, before its flag was set.
    if (data == nullptr || data->isGameOver) {
        return;
    }
    // The records compare against the counters, so both checks have to come before the loop that
    // zeroes them.
    Progress::CheckBestScore(data->score);
    setText(highestScore, Progress::GetBestScore());
    Progress::CheckBestTurns(data->turns);
    setText(longestGame, Progress::GetBestTurns());
    for (std::size_t i = 0; i < kBarCount; ++i) {
        if (ProgressBar* bar = presentBar(i)) {
            bar->StartLerpFromOldToNew();
            kStatistics[i].add(data->*kStatistics[i].counter);
            data->*kStatistics[i].counter = 0;
        }
    }
    data->score = 0;
    data->turns = 0;
}

// Prefers the text really on the button's label and falls back to the caption last asked for when
// a link in the chain is missing.
std::string Menu::StartCaption() const {
    const MenuStart* panel = menuStart.get();
    if (panel != nullptr && panel->buttonRestart && panel->buttonRestart->description) {
        return panel->buttonRestart->description->text;
    }
    return startCaption_;
}

bool Menu::SkipTurnShown() const {
    const platform::SceneObject* button = skipTurnButton.get();
    return button != nullptr && button->activeSelf();
}
