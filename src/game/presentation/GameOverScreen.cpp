#include "game/presentation/GameOverScreen.h"

#include <string>
#include <vector>

#include "game/board/FieldManager.h"
#include "game/board/GameData.h"
#include "game/persistence/Progress.h"
#include "game/presentation/Menu.h"
#include "game/turns/FieldMonster.h"
#include "game/turns/HumanArea.h"
#include "platform/AudioSource.h"
#include "platform/SceneObject.h"
#include "platform/TextLabel.h"

namespace {

void setActive(const platform::Handle<platform::SceneObject>& object, bool active) {
    if (platform::SceneObject* o = object.get()) {
        if (o->activeSelf() != active) {
            o->SetActive(active);
        }
    }
}

}  // namespace

void GameOverScreen::Awake() {
    applyVisibility(false, false);
}

void GameOverScreen::Show(const GameData& game) {
    // A record falls when this game beats it; an equal game sets no new best.
    brokeBestScore = game.score > Progress::GetBestScore();
    brokeBestTurns = game.turns > Progress::GetBestTurns();
    if (platform::TextLabel* numbers = finalNumbers.get()) {
        numbers->text =
            "score " + std::to_string(game.score) + " \xC2\xB7 turns " + std::to_string(game.turns);
    }
    setActive(newBestScore, brokeBestScore);
    setActive(newBestTurns, brokeBestTurns);

    // The last turn is never prepared, so what the previous one showed is taken off the board:
    // no range of a destroyed home, no arrow towards one.
    FieldManager& manager = FieldManager::Instance();
    static const std::vector<bool> none;
    for (const auto& column : manager.humanArea) {
        for (const auto& area : column) {
            if (HumanArea* overlay = area.get()) {
                overlay->UpdateTexture(0, none);
            }
        }
    }
    game.fields.ForEach([](FieldBase& field, int, int) {
        if (auto* monster = dynamic_cast<FieldMonster*>(&field)) {
            for (const auto& arrow : monster->markerArrows) {
                setActive(arrow, false);
            }
        }
    });
    if (platform::AudioSource* sound = audioGameOver.get()) {
        sound->Play();
    }
    applyVisibility(true, true);
}

bool GameOverScreen::Shown() const {
    const platform::SceneObject* content = panelContent.get();
    return content != nullptr && content->activeSelf();
}

std::string GameOverScreen::HeadingText() const {
    const platform::TextLabel* label = heading.get();
    return label != nullptr ? label->text : "";
}

std::string GameOverScreen::NumbersText() const {
    const platform::TextLabel* label = finalNumbers.get();
    return label != nullptr ? label->text : "";
}

bool GameOverScreen::BoardLineShown() const {
    const platform::SceneObject* line = boardLine.get();
    return line != nullptr && line->activeSelf();
}

void GameOverScreen::Update() {
    const GameData* game = FieldManager::Instance().ReadGameData();
    const bool over = game != nullptr && game->isGameOver;
    applyVisibility(over, over && Menu::Instance().MenuExpanded());
}

void GameOverScreen::applyVisibility(bool over, bool menuOpen) {
    setActive(panelContent, over);
    // The board is dimmed only once the panel goes: a little larger than the panel, the dimming
    // would show as a grey band along the foot of a panel standing over it.
    setActive(dimmer, over && !menuOpen);
    setActive(boardLine, over && !menuOpen);
}
