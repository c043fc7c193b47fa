#include "game/persistence/Progress.h"

#include <algorithm>

#include "game/board/FieldManager.h"
#include "game/board/GameData.h"
#include "game/presentation/FieldButtonCommercial.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"

namespace {

platform::PreferenceStore& store() {
    return platform::Preferences::Current();
}

void addTo(const std::string& key, int amount) {
    store().SetInt(key, store().GetInt(key) + amount);
}

// The reward meter's full charge, from the scene's reward button when there is one.
int maximumCommercialTurns() {
    if (platform::Scene::Current() == nullptr) {
        return FieldButtonCommercial().maximumTurns;
    }
    if (FieldButtonCommercial* button = FieldManager::Instance().buttonCommercial.get()) {
        return button->maximumTurns;
    }
    return FieldButtonCommercial().maximumTurns;
}

}  // namespace

bool Progress::NeedsFirstTimeSetup() {
    return store().GetInt(string_statTurns) < 1 && store().GetInt(string_continueTurns) < 1;
}

void Progress::FirstTimeSetup() {
    platform::Log::Info("[Progress] FirstTimeSetup()");
    store().SetInt(string_bestScore, 0);
    store().SetInt(string_bestTurns, 0);
    store().SetBool(string_settingMusic, true);
    store().SetBool(string_settingSounds, true);
    store().SetInt(string_statChestLooted, 0);
    store().SetInt(string_statCastleBuilt, 0);
    store().SetInt(string_statDamagedMonsters, 0);
    store().SetInt(string_statScore, 0);
    store().SetInt(string_statTurns, 0);
    store().SetInt(string_statSawChest, 0);
    store().SetInt(string_statBuiltCrops, 0);
    store().SetInt(string_statBuiltHumans, 0);
    store().SetBool(string_completedTutorial, false);
}

void Progress::CheckBestScore(int currentScore) {
    store().SetInt(string_bestScore, std::max(store().GetInt(string_bestScore), currentScore));
}
int Progress::GetBestScore() {
    return store().GetInt(string_bestScore);
}

void Progress::CheckBestTurns(int currentTurns) {
    store().SetInt(string_bestTurns, std::max(store().GetInt(string_bestTurns), currentTurns));
}
int Progress::GetBestTurns() {
    return store().GetInt(string_bestTurns);
}

bool Progress::GetMusic() {
    return store().GetBool(string_settingMusic);
}
void Progress::SetMusic(bool musicOn) {
    store().SetBool(string_settingMusic, musicOn);
}
bool Progress::GetSound() {
    return store().GetBool(string_settingSounds);
}
void Progress::SetSound(bool soundOn) {
    store().SetBool(string_settingSounds, soundOn);
}

bool Progress::HasContinue() {
    return !NeedsFirstTimeSetup() && !store().GetBool(string_continueIsGameOver);
}

void Progress::SetContinue(const GameData* gameData) {
    if (gameData == nullptr) {
        return;
    }
    // One unit: a crash part-way leaves the previous saved game whole.
    store().SetAll({
        {string_continueGameState, GameData::FieldsToString(gameData->fields)},
        {string_continueScore, gameData->score},
        {string_continueTurns, gameData->turns},
        {string_continueCrops, gameData->crops},
        {string_continueCommercialTurns, gameData->commercialTurns},
        {string_continueFreeTurns, gameData->freeTurns},
        {string_continueIsTutorial, gameData->isTutorial},
        {string_continueIsGameOver, gameData->isGameOver},
        {string_continueChestLooted, gameData->chestLooted},
        {string_continueCastleBuilt, gameData->castleBuilt},
        {string_continueDamagedMonsters, gameData->damagedMonster},
    });
    platform::Log::Info("----- SET CONTINUE -----");
}

std::unique_ptr<GameData> Progress::GetContinue() {
    FieldGrid fields = GameData::StringToFields(store().GetString(string_continueGameState));
    const int score = store().GetInt(string_continueScore);
    const int turns = store().GetInt(string_continueTurns);
    const int crops = store().GetInt(string_continueCrops);
    const int commercialTurns = store().GetInt(string_continueCommercialTurns);
    const int freeTurns = store().GetInt(string_continueFreeTurns);
    const bool isTutorial = store().GetBool(string_continueIsTutorial);
    const bool isGameOver = store().GetBool(string_continueIsGameOver);
    const int chestLooted = store().GetInt(string_continueChestLooted);
    const int castleBuilt = store().GetInt(string_continueCastleBuilt);
    const int damagedMonster = store().GetInt(string_continueDamagedMonsters);
    platform::Log::Info("----- GET CONTINUE -----");
    return std::make_unique<GameData>(std::move(fields), score, turns, crops, commercialTurns,
                                      freeTurns, isTutorial, isGameOver, chestLooted, castleBuilt,
                                      damagedMonster);
}

std::unique_ptr<GameData> Progress::GetEmpty() {
    return std::make_unique<GameData>(GameData::EmptyField(), 0, 0, 50,
                                      maximumCommercialTurns() / 2, 5, false, false, 0, 0, 0);
}

std::unique_ptr<GameData> Progress::GetTutorial() {
    const int crops = 2 * FieldManager::HumanPrice - FieldManager::CropGainActive;
    return std::make_unique<GameData>(GameData::TutorialField(), 0, 0, crops,
                                      maximumCommercialTurns() / 2, 0, true, false, 0, 0, 0);
}

bool Progress::GetCompletedTutorial() {
    return store().GetBool(string_completedTutorial);
}
void Progress::SetCompletedTutorial(bool completedTutorial) {
    store().SetBool(string_completedTutorial, completedTutorial);
}

void Progress::AddStatScore(int addAmount) {
    addTo(string_statScore, addAmount);
}
int Progress::GetStatScore() {
    return store().GetInt(string_statScore);
}
void Progress::AddStatTurns(int addAmount) {
    addTo(string_statTurns, addAmount);
}
int Progress::GetStatTurns() {
    return store().GetInt(string_statTurns);
}
void Progress::AddStatSawChest(int addAmount) {
    addTo(string_statSawChest, addAmount);
}
void Progress::AddStatBuiltCrops(int addAmount) {
    addTo(string_statBuiltCrops, addAmount);
}
void Progress::AddStatBuiltHumans(int addAmount) {
    addTo(string_statBuiltHumans, addAmount);
}
void Progress::AddStatChestLooted(int addAmount) {
    addTo(string_statChestLooted, addAmount);
}
int Progress::GetStatChestLooted() {
    return store().GetInt(string_statChestLooted);
}
void Progress::AddStatCastleBuild(int addAmount) {
    addTo(string_statCastleBuilt, addAmount);
}
int Progress::GetStatCastleBuilt() {
    return store().GetInt(string_statCastleBuilt);
}

void Progress::AddStatDamagedMonster(int addAmount) {
    const int before = store().GetInt(string_statDamagedMonsters);
    // The two numbers run together in this line, as they always have.
    platform::Log::Info("Added Monster! (" + std::to_string(before) + std::to_string(addAmount) +
                        ")");
    store().SetInt(string_statDamagedMonsters, before + addAmount);
}
int Progress::GetStatDamagedMonster() {
    return store().GetInt(string_statDamagedMonsters);
}
