#pragma once

#include <vector>

#include "platform/PreferenceStore.h"

#include <memory>
#include <string>

class GameData;

// The game's one door to the preference store: every key, the first-start values, records,
// settings, statistics, the tutorial flag and the saved game. Every value is written at once.
class Progress {
public:
    Progress() = delete;

    inline static const std::string string_bestScore = "BEST_SCORE";
    inline static const std::string string_bestTurns = "BEST_TURNS";
    inline static const std::string string_settingMusic = "SETTING_MUSIC";
    inline static const std::string string_settingSounds = "SETTING_SOUNDS";
    inline static const std::string string_continueScore = "CONTINUE_SCORE";
    inline static const std::string string_continueTurns = "CONTINUE_TURNS";
    inline static const std::string string_continueCrops = "CONTINUE_CROPS";
    inline static const std::string string_continueCommercialTurns = "CONTINUE_COMMERCIALTURNS";
    inline static const std::string string_continueGameState = "CONTINUE_GAMESTATE";
    inline static const std::string string_continueFreeTurns = "CONTINUE_FREETURNS";
    inline static const std::string string_continueIsTutorial = "CONTINUE_ISTUTORIAL";
    inline static const std::string string_continueIsGameOver = "CONTINUE_ISGAMEOVER";
    inline static const std::string string_continueChestLooted = "CONTINUE_CHESTSLOOTED";
    inline static const std::string string_continueCastleBuilt = "CONTINUE_CASTLESBUILT";
    inline static const std::string string_continueDamagedMonsters = "CONTINUE_DAMAGEDMONSTERS";
    inline static const std::string string_statScore = "STAT_SCORE";
    inline static const std::string string_statTurns = "STAT_TURNS";
    inline static const std::string string_statSawChest = "STAT_SAWCHEST";
    inline static const std::string string_statBuiltCrops = "STAT_BUILTCROPS";
    inline static const std::string string_statBuiltHumans = "STAT_BUILTHUMANS";
    inline static const std::string string_statChestLooted = "STAT_CHESTLOOTED";
    inline static const std::string string_statCastleBuilt = "STAT_CASTLESBUILT";
    inline static const std::string string_statDamagedMonsters = "STAT_DAMAGEDMONSTERS";
    inline static const std::string string_completedTutorial = "TUT_COMPLETEDTUTORIAL";

    // While one lives, the values Progress writes are held back (and read back from there) and
    // saved together in one transaction when the outermost one ends: a kill leaves all of them
    // or none.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

    // True only for a store that has never been set up: one holding none of the values the
    // setup writes nor a saved game. A value that is there but cannot be read still counts.
    [[nodiscard]] static bool NeedsFirstTimeSetup();
    // Every value the store holds of those the game keeps, with its kind: the state a game
    // starts from, as a recording writes it down.
    [[nodiscard]] static std::vector<platform::PreferenceStore::Entry> StoredValues();
    // Writes the first-start values that are not there yet; what the player set is kept.
    static void FirstTimeSetup();

    static void CheckBestScore(int currentScore);
    [[nodiscard]] static int GetBestScore();
    static void CheckBestTurns(int currentTurns);
    [[nodiscard]] static int GetBestTurns();

    [[nodiscard]] static bool GetMusic();
    static void SetMusic(bool musicOn);
    [[nodiscard]] static bool GetSound();
    static void SetSound(bool soundOn);

    [[nodiscard]] static bool HasContinue();
    static void SetContinue(const GameData* gameData);
    [[nodiscard]] static std::unique_ptr<GameData> GetContinue();
    [[nodiscard]] static std::unique_ptr<GameData> GetEmpty();
    [[nodiscard]] static std::unique_ptr<GameData> GetTutorial();

    [[nodiscard]] static bool GetCompletedTutorial();
    static void SetCompletedTutorial(bool completedTutorial);

    static void AddStatScore(int addAmount);
    [[nodiscard]] static int GetStatScore();
    static void AddStatTurns(int addAmount);
    [[nodiscard]] static int GetStatTurns();
    static void AddStatSawChest(int addAmount);
    static void AddStatBuiltCrops(int addAmount);
    static void AddStatBuiltHumans(int addAmount);
    static void AddStatChestLooted(int addAmount);
    [[nodiscard]] static int GetStatChestLooted();
    static void AddStatCastleBuild(int addAmount);
    [[nodiscard]] static int GetStatCastleBuilt();
    static void AddStatDamagedMonster(int addAmount);
    [[nodiscard]] static int GetStatDamagedMonster();
};
