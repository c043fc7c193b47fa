#include "support/GameFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/persistence/Progress.h"
#include "game/tutorial/Tutorial.h"
#include "platform/Backend.h"
#include "platform/Random.h"

GameFixture::GameFixture()
    : tuning(Tuning::Load(std::string(BERRYKEEP_SOURCE_ASSETS) + "/tuning.json")) {
    platform::Preferences::Use(&store);
}

GameFixture::~GameFixture() {
    scene.reset();
    platform::Preferences::Use(nullptr);
}

void GameFixture::Build(std::uint64_t seed) {
    platform::Random::Seed(seed);
    scene = std::make_unique<platform::Scene>();
    parts = BuildGameScene(*scene, tuning);
}

void GameFixture::UseAdvertService() {
    const std::string path = std::string(BERRYKEEP_SOURCE_ASSETS) + "/tuning.json";
    nlohmann::json values = nlohmann::json::parse(std::ifstream(path));
    values["advert"]["gameIdAndroid"] = "1234567";
    tuning = Tuning::FromText(values.dump());
}

void GameFixture::Frame(int count) {
    for (int i = 0; i < count; ++i) {
        platform::RunFrame(*scene, backend);
        if (afterFrame) {
            afterFrame();
        }
    }
}

void GameFixture::Tap(int x, int y) {
    const platform::Vec3 at = parts.CellCentre(x, y);
    backend.PointerDown(*scene, at);
    Frame();
    backend.PointerUp(*scene, at);
    Frame();
}

void GameFixture::Pull(int x, int y, float distance) {
    const platform::Vec3 at = parts.CellCentre(x, y);
    backend.PointerDown(*scene, at);
    Frame();
    platform::Vec3 to = at;
    for (int i = 1; i <= 6; ++i) {
        to = {at.x, at.y + distance * static_cast<float>(i) / 6.0f, 0};
        backend.PointerMove(*scene, to);
        Frame();
    }
    backend.PointerUp(*scene, to);
    Frame();
}

void GameFixture::PressButton(const std::string& name) {
    const platform::Vec3 at = parts.buttons.at(name)->worldPosition();
    backend.PointerDown(*scene, at);
    Frame();
    backend.PointerUp(*scene, at);
    Frame();
}

void GameFixture::BuildReturningPlayer() {
    store.Initialise();
    Progress::FirstTimeSetup();
    Progress::SetCompletedTutorial(true);
    // A counted turn, or the next start would run the first-time setup again; and no saved
    // game, so the start button starts a new one.
    Progress::AddStatTurns(1);
    store.SetBool(Progress::string_continueIsGameOver, true);
    Build();
}

void GameFixture::StartDefaultGame() {
    if (!scene) {
        BuildReturningPlayer();
    }
    PressButton("start");
}

GameData& GameFixture::LoadBoard(const std::string& board, int crops, int freeTurns, int turns) {
    if (!scene) {
        StartDefaultGame();
    }
    auto data = std::make_unique<GameData>(GameData::StringToFields(board), 0, turns, crops, 10,
                                           freeTurns, false, false, 0, 0, 0);
    Manager().ReplaceGameData(std::move(data));
    Manager().CallPrepareNewTurn();
    Frame();
    return Data();
}
