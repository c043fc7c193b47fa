#pragma once

#include <memory>
#include <string>

#include "app/GameScene.h"
#include "app/Tuning.h"
#include "game/board/FieldManager.h"
#include "game/persistence/Progress.h"
#include "platform/Backend.h"
#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"

// A mid-game board: homes of every level, monsters of every strength, crops at every stage,
// a chest and coming monsters.
inline const std::string kMidGameBoard =
    "55"
    "21"
    "00"
    "10"
    "13"
    "31"
    "00"
    "22"
    "11"
    "02"
    "00"
    "12"
    "30"
    "23"
    "40"
    "13"
    "01"
    "13"
    "00"
    "32"
    "20"
    "00"
    "21"
    "33"
    "00"
    "03";

// The game's real scene on the headless backend, in a default game.
class BenchScene {
public:
    BenchScene() : tuning_(Tuning::Load(std::string(BERRYKEEP_SOURCE_ASSETS) + "/tuning.json")) {
        platform::Preferences::Use(&store_);
        store_.Initialise();
        Progress::FirstTimeSetup();
        Progress::SetCompletedTutorial(true);
        Progress::AddStatTurns(1);
        platform::Random::Seed(7);
        scene_ = std::make_unique<platform::Scene>();
        parts_ = BuildGameScene(*scene_, tuning_);
        Manager().ExitStartScreen();
        Frame();
    }
    ~BenchScene() {
        scene_.reset();
        platform::Preferences::Use(nullptr);
    }

    void Frame() { platform::RunFrame(*scene_, backend_); }

    void LoadBoard(const std::string& board) {
        Manager().ReplaceGameData(std::make_unique<GameData>(GameData::StringToFields(board), 100,
                                                             80, 60, 10, 0, false, false, 0, 0, 0));
        Manager().CallPrepareNewTurn();
        Frame();
    }
    // The same, in a frame in which no time passes: effects in flight stay where they are.
    void LoadBoardStill(const std::string& board) {
        backend_.frameTime = 0;
        LoadBoard(board);
        backend_.frameTime = 1.0f / 60.0f;
    }

    [[nodiscard]] FieldManager& Manager() const { return *parts_.fieldManager; }
    [[nodiscard]] platform::Scene& Scene() const { return *scene_; }

private:
    platform::LogSilence quiet_;
    platform::MemoryPreferenceStore store_;
    Tuning tuning_;
    std::unique_ptr<platform::Scene> scene_;
    platform::HeadlessBackend backend_;
    GameSceneParts parts_;
};
