#include "support/PlayerData.h"

#include "game/persistence/Progress.h"
#include "platform/Log.h"
#include "platform/store/SqlitePreferenceStore.h"

void PreparePlayerPastTheTutorial(const std::string& directory) {
    platform::LogCapture quiet;
    platform::SqlitePreferenceStore store(directory);
    platform::Preferences::Use(&store);
    store.Initialise();
    Progress::FirstTimeSetup();
    Progress::SetCompletedTutorial(true);
    Progress::AddStatTurns(1);
    store.SetBool(Progress::string_continueIsGameOver, true);
    platform::Preferences::Use(nullptr);
}

void PrepareSavedGame(const std::string& directory, const std::string& board, int crops, int turns,
                      int freeTurns) {
    PreparePlayerPastTheTutorial(directory);
    platform::LogCapture quiet;
    platform::SqlitePreferenceStore store(directory);
    store.Initialise();
    store.SetAll({{Progress::string_continueGameState, board},
                  {Progress::string_continueCrops, crops},
                  {Progress::string_continueTurns, turns},
                  {Progress::string_continueScore, turns * 3},
                  {Progress::string_continueFreeTurns, freeTurns},
                  {Progress::string_continueCommercialTurns, 10},
                  {Progress::string_continueIsTutorial, false},
                  {Progress::string_continueIsGameOver, false}});
}
