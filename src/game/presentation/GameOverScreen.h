#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class AudioSource;
class SceneObject;
class TextLabel;
}  // namespace platform
class GameData;

// What the player sees when a game ends: the expanded menu's panel headed "Game over" with the
// final numbers and a "new best" beside each record that fell, and, once the panel is closed,
// the board dimmed with a "game over" line and a restart prompt over it.
class GameOverScreen : public platform::Component {
public:
    // Shown on the expanded panel only while the game is over.
    platform::Handle<platform::SceneObject> panelContent;
    platform::Handle<platform::TextLabel> heading, finalNumbers;
    platform::Handle<platform::SceneObject> newBestScore, newBestTurns;
    // Over the board: the dimming, and the line shown once the panel is closed.
    platform::Handle<platform::SceneObject> dimmer;
    platform::Handle<platform::SceneObject> boardLine;
    platform::Handle<platform::AudioSource> audioGameOver;

    // Called as the game ends, before its counters are handed to the records: takes the final
    // numbers, tells which records fall, and clears the range and arrows from the board.
    void Show(const GameData& game);

    // What is on screen, for the scripted mode's dumps.
    [[nodiscard]] bool Shown() const;
    [[nodiscard]] std::string HeadingText() const;
    [[nodiscard]] std::string NumbersText() const;
    [[nodiscard]] bool BoardLineShown() const;
    [[nodiscard]] bool BrokeBestScore() const { return brokeBestScore; }
    [[nodiscard]] bool BrokeBestTurns() const { return brokeBestTurns; }

protected:
    void Awake() override;
    void Update() override;

private:
    void applyVisibility(bool over, bool menuOpen);

    bool brokeBestScore = false;
    bool brokeBestTurns = false;
};
