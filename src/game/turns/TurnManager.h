#pragma once

#include <array>

#include "game/board/FieldType.h"
#include "game/presentation/SingletonComponent.h"

class GameData;
class FieldBase;
namespace platform {
class ParticleEmitter;
}

// Resolves a turn: the ordered end-of-turn steps and the preparation of the next turn. Every step
// is one sweep over the board that acts on the tiles of one kind.
class TurnManager : public SingletonComponent<TurnManager> {
public:
    // One rule step: changes the record in place and returns it; given none, does nothing.
    using GameDataUpdate = GameData* (*)(GameData*);

    TurnManager();

    GameData* CallEndCurrentTurn(GameData* gameData, bool& hadFight);
    GameData* CallPrepareNewTurn(GameData* gameData, bool& monsterReady);

    // Tiles that took damage in the end-of-turn run under way.
    inline static int hadFightCount = 0;
    // Monsters that show an arrow after the prepare run under way.
    inline static int monsterReadyCount = 0;

private:
    static GameData* run(GameData* gameData, const GameDataUpdate* steps, std::size_t count);

    static GameData* ResetDamageAll(GameData* gameData);
    static GameData* CalculateDamageHumanVersusMonster(GameData* gameData);
    static GameData* CalculateDamageMonsterVersusHuman(GameData* gameData);
    static GameData* CalculateChestDamage(GameData* gameData);
    static GameData* ApplyDamageToHuman(GameData* gameData);
    static GameData* ApplyDamageToMonster(GameData* gameData);
    static GameData* CalculateDamageMonsterVersusCrop(GameData* gameData);
    static GameData* ApplyEatCrop(GameData* gameData);
    static GameData* HarvestCrop(GameData* gameData);
    static GameData* GrowCrop(GameData* gameData);
    static GameData* ApplyChestGain(GameData* gameData);
    static GameData* DeleteChest(GameData* gameData);
    static GameData* UpgradeToMonster(GameData* gameData);

    static GameData* EmptyFieldAbleToSpawn(GameData* gameData);
    static GameData* CalculateDamageHuman(GameData* gameData);
    static GameData* UpdateHumanArea(GameData* gameData);
    static GameData* CalculateDamageSurvivingMonsterVersusCrop(GameData* gameData);
    static GameData* UpdateTextures(GameData* gameData);

    // Applies the hits of the kind whose counter is above 0, each followed by a burst of the
    // emitter over the cell.
    static GameData* applyHits(GameData* gameData, FieldType type, int FieldBase::*counter,
                               platform::ParticleEmitter* emitter);

    std::array<GameDataUpdate, 13> endCurrentTurn{};
    std::array<GameDataUpdate, 7> prepareNewTurn{};
};
