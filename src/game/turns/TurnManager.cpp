#include "game/turns/TurnManager.h"

TurnManager::TurnManager() = default;

GameData* TurnManager::CallEndCurrentTurn(GameData* gameData, bool& hadFight) {
    hadFightCount = 0;
    hadFight = hadFightCount > 0;
    return gameData;
}

GameData* TurnManager::CallPrepareNewTurn(GameData* gameData, bool& monsterReady) {
    monsterReadyCount = 0;
    monsterReady = monsterReadyCount > 0;
    return gameData;
}
