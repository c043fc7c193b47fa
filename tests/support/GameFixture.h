#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/GameScene.h"
#include "app/Tuning.h"
#include "game/board/FieldManager.h"
#include "game/board/GameData.h"
#include "platform/Log.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/Scene.h"
#include "platform/headless/HeadlessBackend.h"

// The real game scene on the headless backend, with an in-memory store: what the app builds,
// driven frame by frame.
class GameFixture : public ::testing::Test {
protected:
    GameFixture();
    ~GameFixture() override;

    // Builds the scene (runs the board controller's start-up). Tests may set up the store first.
    void Build(std::uint64_t seed = 1);
    // The scene built next has an advert service set up for its reward button.
    void UseAdvertService();
    void Frame(int count = 1);
    void Tap(int x, int y);
    // Press at the cell's centre, drag up by `distance`, release there.
    void Pull(int x, int y, float distance = 1.0f);
    void PressButton(const std::string& name);
    // Builds the scene on the start screen of a player past the tutorial whose last game ended.
    void BuildReturningPlayer();
    // Leaves the start screen into a default game (the tutorial counts as done).
    void StartDefaultGame();
    // Replaces the game in progress by a default game built from a board string.
    GameData& LoadBoard(const std::string& board, int crops = 50, int freeTurns = 0, int turns = 1);

    [[nodiscard]] FieldManager& Manager() const { return *parts.fieldManager; }
    [[nodiscard]] GameData& Data() const { return *Manager().ReadGameData(); }
    [[nodiscard]] FieldBase* Field(int x, int y) const { return Data().fields.Get(x, y); }
    [[nodiscard]] std::string Board() const { return GameData::FieldsToString(Data().fields); }

    platform::MemoryPreferenceStore store;
    platform::LogCapture log;
    std::unique_ptr<platform::Scene> scene;
    platform::HeadlessBackend backend;
    // Runs after every frame (a test that also draws the scene elsewhere).
    std::function<void()> afterFrame;
    GameSceneParts parts;
    Tuning tuning;
};
