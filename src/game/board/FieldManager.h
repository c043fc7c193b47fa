#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/board/FieldBase.h"
#include "game/board/FieldGrid.h"
#include "game/board/FieldType.h"
#include "game/board/GameData.h"
#include "game/board/Int2.h"
#include "game/presentation/SingletonComponent.h"
#include "game/tutorial/Restriction.h"
#include "platform/Curve.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ObjectTemplate.h"

namespace platform {
class AudioSource;
class ParticleEmitter;
class TextLabel;
}  // namespace platform
class HumanArea;
class CropInfo;
class FieldButtonCommercial;
class FreeTurns;
class GameOverScreen;
class Hint;
class HintHand;
class TurnRestriction;

// The board controller: owns the game in progress, builds and replaces the tiles, reads the
// pointer, and runs the course of play and the cycle of every turn.
class FieldManager : public SingletonComponent<FieldManager> {
public:
    static constexpr int CropPrice = 0;
    static constexpr int CropGainActive = 5;
    static constexpr int CropGainPassive = 1;
    static constexpr int HumanPrice = 15;
    static constexpr float FieldMargin = 0.25f;
    static constexpr float FieldRaise = 0.125f;
    static constexpr int fieldDimensions = 5;

    FieldManager();
    ~FieldManager() override;

    // Designer curves, shared with the menus, the hint box and the medals.
    platform::Curve smoothCurve, bounceCurve, popupCurve, spinCurve, lockCurve;
    // One template per tile kind, the range overlay and the two gain effects.
    platform::ObjectTemplate fieldEmpty, fieldCrop, fieldHuman, fieldMonster, fieldChest;
    platform::ObjectTemplate humanAreaTemplate;
    platform::ObjectTemplate cropTransporterTemplate;
    platform::ObjectTemplate gainPopupTemplate;
    platform::ObjectTemplate resultLabelTemplate;
    platform::Handle<platform::TextLabel> infoCurrentScore, infoCurrentTurn;
    platform::Handle<CropInfo> cropInfo;
    platform::Handle<FieldButtonCommercial> buttonCommercial;
    platform::Handle<platform::ParticleEmitter> humanParticles, monsterParticles;
    platform::Handle<FreeTurns> freeTurns;
    platform::Handle<GameOverScreen> gameOverScreen;
    platform::Handle<Hint> hint;
    platform::Handle<HintHand> hintHand;
    platform::Handle<platform::AudioSource> audioFieldTap, audioFieldNotUsable, audioTurnFight,
        audioTurnMonsterReady, audioBerryStart, audioBerryEnd, music, AudioChestSpawn,
        AudioChestUse, AudioChestDelete, AudioMenuExpanding;
    bool forceFirstTimeSetup = false;
    // Off while the balance simulator plays, where nothing is drawn: no pop-ups, result lines,
    // bursts or flying berries are made. What they draw from the game's random source is still
    // drawn, at the same moments, so a seed plays the same game either way.
    bool effectsShown = true;

    // The attack-range overlays, one per cell; filled when the start screen is left.
    std::vector<std::vector<platform::Handle<HumanArea>>> humanArea;
    bool GameStarted = false;

    // Course of play and the turn cycle.
    [[nodiscard]] GameData* ReadGameData() const { return gameData.get(); }
    void ExitStartScreen();
    void StartNewGame();
    void AdvanceToNextTurn();
    void CallPrepareNewTurn();
    [[nodiscard]] bool IsGameOver();
    void SetGameOver();
    void SetContinue();
    void TurnUpdateVisuals();

    // The tile factory.
    FieldBase* GetNewField(FieldType fieldType, int x, int y, int customValue);
    [[nodiscard]] const platform::ObjectTemplate* GetTemplate(FieldType fieldType) const;
    void ConvertField(FieldBase& field, FieldType fieldType, int customValue);

    // Board queries. A cell that holds no tile counts as out of bounds.
    [[nodiscard]] bool IsOutOfBounds(int x, int y) const { return TileAt(x, y) == nullptr; }
    // The tile in a cell, or none where IsOutOfBounds says so.
    [[nodiscard]] FieldBase* TileAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= fieldDimensions || y >= fieldDimensions || !gameData) {
            return nullptr;
        }
        return gameData->fields.Get(x, y);
    }
    [[nodiscard]] static bool IsOutOfBounds(const FieldGrid& fields, int x, int y);
    [[nodiscard]] bool IsFieldType(int x, int y, FieldType fieldType) const;
    [[nodiscard]] bool IsUsableField(int x, int y) const;
    // The tiles a pattern reaches from (x, y), in pattern order; an empty pattern reaches none.
    [[nodiscard]] std::vector<FieldBase*> GetTargetFields(int x, int y,
                                                          const std::vector<Int2>& pattern) const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetTargetFields(FieldType fieldType, int x, int y,
                                                  const std::vector<Int2>& pattern) const;

    // The berry economy.
    [[nodiscard]] bool HasCrop(int amount);
    void UseCrops(int amount);
    void AddCrops(int amount);
    void AddScore(int amount);

    // Effects.
    void CreateCropTransporter(int amount, platform::Vec3 worldPosStart,
                               platform::Vec3 worldPosEnd);
    void CreateGainPopup(platform::Vec3 pos, int amount, platform::Color color);
    void CreateGainPopup(platform::Vec3 pos, int amount);
    // A short line rising from a tile, saying what happened there.
    void CreateResultLabel(platform::Vec3 pos, const std::string& line);
    [[nodiscard]] static float Smoothen(float t);
    void ShowHint(const std::string& message);
    void HideHint();

    // Input.
    void SetTurnRestriction(std::shared_ptr<TurnRestriction> restriction);
    [[nodiscard]] TurnRestriction* GetTurnRestriction() const { return turnRestriction.get(); }
    void PlayTapSound();
    // Carries out a tap or pull on a tile as the gestures do, after any tutorial check: the
    // tile acts, and an accepted action ends the turn. The simulator plays through it too.
    bool PlayAction(FieldBase& field, Restriction::ActionType actionType);
    // The same from a key or a pad: a move the tutorial does not allow is ignored without a
    // sound, and nothing is played unless the board takes moves now.
    bool PlayAllowedAction(FieldBase& field, Restriction::ActionType actionType);
    // Whether the board takes moves now: a game in play, not over, the menu closed.
    [[nodiscard]] bool TakesMoves() const;

    // Spawning.
    [[nodiscard]] float GetCurrentDifficulty() const;
    [[nodiscard]] FieldBase* GetEmptyFieldAbleToSpawnOn() const;

    // Builds the board of a record; tests and the progress store use the same factory.
    void ReplaceGameData(std::unique_ptr<GameData> data);

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void CallEndCurrentTurn();
    // A turn ended this frame; its game is saved late in the frame.
    bool saveAfterTurn = false;
    void clearOldGameData();
    void setupHumanArea();
    HumanArea* GetNewHumanArea(int x, int y);
    void checkIfNothingIsUsable();
    void updateInfoText();
    void sceneLaunchDeactivateParticles();
    void playAudioTurnFight();
    void playAudioTurnMonsterReady();
    void updateHeights();
    void updatePopupScales();
    void checkInput();
    void inputTapDown();
    void inputRaise();
    void inputTapUp();
    [[nodiscard]] float worldHeight(platform::Vec3 screen) const;
    void spawnMonsterByRules();
    void spawnChestByRules();
    void spawnRandomMonster();
    void spawnRandomChest();
    void startFreshGame(bool logStart);

    std::shared_ptr<TurnRestriction> turnRestriction;
    platform::Handle<FieldBase> currentActionField;
    platform::Vec3 tapStartPosition;
    bool escapeClosedMenu = false;  // until Escape is let go
    std::unique_ptr<GameData> gameData;
};

template <class T>
std::vector<T*> FieldManager::GetTargetFields(FieldType fieldType, int x, int y,
                                              const std::vector<Int2>& pattern) const {
    std::vector<T*> found;
    found.reserve(pattern.size());
    for (const Int2& offset : pattern) {
        FieldBase* field = TileAt(x + offset.x, y + offset.y);
        if (field == nullptr || field->fieldType() != fieldType) {
            continue;
        }
        if (T* typed = AsKind<T>(*field)) {
            found.push_back(typed);
        } else {
            // A tile of the kind that is not of the kind's class is a wiring fault.
            platform::Log::Error("Tile at " + std::to_string(field->x) + "_" +
                                 std::to_string(field->y) + " is not of its kind's class.");
        }
    }
    return found;
}
