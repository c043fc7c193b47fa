#pragma once

#include <array>

#include "game/presentation/SingletonComponent.h"

class GameData;

// Resolves a turn: the ordered end-of-turn steps and the preparation of the next turn.
class TurnManager : public SingletonComponent<TurnManager> {
public:
    // One rule step: changes the record in place and returns it; given none, does nothing.
    using GameDataUpdate = GameData* (*)(GameData*);

    TurnManager();

    GameData* CallEndCurrentTurn(GameData* gameData, bool& hadFight);
    GameData* CallPrepareNewTurn(GameData* gameData, bool& monsterReady);

    inline static int hadFightCount = 0;
    inline static int monsterReadyCount = 0;
};
