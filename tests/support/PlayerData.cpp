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
