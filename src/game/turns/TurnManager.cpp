/*
 * Plays a turn as two fixed lists of steps over one game record, the first resolving the turn and
 * the second preparing the next. The steps pass results to one another through the damage counters
 * on the tiles: one step counts hits, a later one applies or displays them, so their order is part
 * of the rules. Most steps hand a tile class's method to a shared sweep, while the steps that
 * apply hits share applyHits. Two static counters collect what happened during a run, and the two
 * public calls clear them first and then report them as flags.
 */
#include "game/turns/TurnManager.h"

#include <array>

#include "game/board/FieldBase.h"
#include "game/board/FieldManager.h"
#include "game/board/GameData.h"
#include "game/turns/FieldChest.h"
#include "game/turns/FieldCrop.h"
#include "game/turns/FieldEmpty.h"
#include "game/turns/FieldHuman.h"
#include "game/turns/FieldMonster.h"
#include "game/turns/HumanArea.h"
#include "game/turns/TileEffects.h"

namespace {

// Visits the board cell by cell, reading each cell when it is reached: a step may replace tiles,
// and a preparation run started from inside a step (the tutorial does so) may change the damage
// counters, so nothing is taken from a copy made before the sweep.
template <class Visit>
void sweep(GameData& gameData, Visit&& visit) {
    // Goes through x in rising order and, within it, y in rising order, skipping cells without a
    // tile. A tile visited later in a sweep sees what earlier visits changed.
    for (int x = 0; x < gameData.fields.GetLength(0); ++x) {
        for (int y = 0; y < gameData.fields.GetLength(1); ++y) {
            if (FieldBase* field = gameData.fields.Get(x, y)) {
                visit(*field, x, y);
            }
        }
    }
}

// The same, for the tiles of one kind, typed as that kind's class.
template <class Kind, class Visit>
void sweepKind(GameData& gameData, FieldType type, Visit&& visit) {
    sweep(gameData, [&](FieldBase& field, int x, int y) {
        if (field.fieldType() != type) {
            return;
        }
        // The reported type alone is not enough to call the class's method; a tile that does not
        // convert to the class is skipped.
        if (auto* kind = AsKind<Kind>(field)) {
            visit(*kind, x, y);
        }
    });
}

// Calls the operation on every tile of the kind; given no record, does nothing.
template <class Kind>
GameData* each(GameData* gameData, FieldType type, void (Kind::*operation)()) {
    if (gameData != nullptr) {
        sweepKind<Kind>(*gameData, type,
                        [operation](Kind& field, int, int) { (field.*operation)(); });
    }
    return gameData;
}

platform::ParticleEmitter* humanParticles() {
    return FieldManager::Instance().humanParticles.get();
}
platform::ParticleEmitter* monsterParticles() {
    return FieldManager::Instance().monsterParticles.get();
}

}  // namespace

// In the first list, humans and monsters both count their hits before either side's hits are
// applied, so a tile removed by the fight has still struck back. Harvest comes before growth, so a
// crop is harvested at the stage it had before this turn's growth. In the second list the counters
// are cleared again and refilled as a forecast: the human damage must be counted before the
// overlay reads it and before monsters are asked whether they survive, and the textures come last,
// when the counting is done.
TurnManager::TurnManager()
    : endCurrentTurn{ResetDamageAll,
                     CalculateDamageHumanVersusMonster,
                     CalculateDamageMonsterVersusHuman,
                     CalculateChestDamage,
                     ApplyDamageToHuman,
                     ApplyDamageToMonster,
                     CalculateDamageMonsterVersusCrop,
                     ApplyEatCrop,
                     HarvestCrop,
                     GrowCrop,
                     ApplyChestGain,
                     DeleteChest,
                     UpgradeToMonster},
      prepareNewTurn{EmptyFieldAbleToSpawn,
                     ResetDamageAll,
                     CalculateDamageHuman,
                     UpdateHumanArea,
                     CalculateDamageMonsterVersusHuman,
                     CalculateDamageSurvivingMonsterVersusCrop,
                     UpdateTextures} {}

GameData* TurnManager::run(GameData* gameData, const GameDataUpdate* steps, std::size_t count) {
    GameData* current = gameData;
    for (std::size_t i = 0; i < count; ++i) {
        // A step receives what the previous one returned, so a null record passes down the whole
        // list without effect.
        current = steps[i](current);
    }
    return current;
}

GameData* TurnManager::CallEndCurrentTurn(GameData* gameData, bool& hadFight) {
    // The count is static and applyHits adds to it, so without this reset an earlier run's fights
    // would be reported again. Eaten crops go through applyHits too, so a turn in which a monster
    // merely eats a crop also counts as a fight.
    hadFightCount = 0;
    GameData* result = run(gameData, endCurrentTurn.data(), endCurrentTurn.size());
    hadFight = hadFightCount > 0;
    return result;
}

GameData* TurnManager::CallPrepareNewTurn(GameData* gameData, bool& monsterReady) {
    // Cleared for the same reason; UpdateTextures, the last step of this run, fills it.
    monsterReadyCount = 0;
    GameData* result = run(gameData, prepareNewTurn.data(), prepareNewTurn.size());
    monsterReady = monsterReadyCount > 0;
    return result;
}

GameData* TurnManager::ResetDamageAll(GameData* gameData) {
    if (gameData != nullptr) {
        sweep(*gameData, [](FieldBase& field, int, int) { field.ResetDamage(); });
    }
    return gameData;
}

// The counter is passed as a member pointer, so one loop serves humans and crops through
// damageByMonster and monsters through damageByHuman. A tile with 3 counted hits gets a single
// TakeDamage call and adds 1 to hadFightCount.
GameData* TurnManager::applyHits(GameData* gameData, FieldType type, int FieldBase::*counter,
                                 platform::ParticleEmitter* emitter) {
    if (gameData == nullptr) {
        return nullptr;
    }
    // One level or one point of strength per turn, however many hits were counted.
    sweep(*gameData, [&](FieldBase& field, int x, int y) {
        if (field.fieldType() == type && field.*counter > 0) {
            // The last use of field in this visit: after the call the reference may no longer
            // stand for the tile on the board, which is why the burst looks the cell up again.
            field.TakeDamage();
            // The hit may have replaced the tile; the burst goes over whatever stands there now.
            BurstOver(gameData->fields.Get(x, y), emitter);
            hadFightCount += 1;
        }
    });
    return gameData;
}

GameData* TurnManager::CalculateDamageHumanVersusMonster(GameData* gameData) {
    return each(gameData, FieldType::Human, &FieldHuman::DealDamageToMonster);
}

GameData* TurnManager::CalculateDamageMonsterVersusHuman(GameData* gameData) {
    return each(gameData, FieldType::Monster, &FieldMonster::DealDamageToHuman);
}

GameData* TurnManager::CalculateChestDamage(GameData* gameData) {
    return each(gameData, FieldType::Chest, &FieldChest::RewardDamage);
}

GameData* TurnManager::ApplyDamageToHuman(GameData* gameData) {
    return applyHits(gameData, FieldType::Human, &FieldBase::damageByMonster, monsterParticles());
}

GameData* TurnManager::ApplyDamageToMonster(GameData* gameData) {
    return applyHits(gameData, FieldType::Monster, &FieldBase::damageByHuman, humanParticles());
}

GameData* TurnManager::CalculateDamageMonsterVersusCrop(GameData* gameData) {
    // Counted after the monsters were hit: a monster removed this turn eats nothing, one that lost
    // strength eats with its new strength and range.
    return each(gameData, FieldType::Monster, &FieldMonster::DealDamageToCrop);
}

GameData* TurnManager::ApplyEatCrop(GameData* gameData) {
    return applyHits(gameData, FieldType::Crop, &FieldBase::damageByMonster, monsterParticles());
}

GameData* TurnManager::HarvestCrop(GameData* gameData) {
    return each(gameData, FieldType::Crop, &FieldCrop::HarvestCrop);
}

GameData* TurnManager::GrowCrop(GameData* gameData) {
    return each(gameData, FieldType::Crop, &FieldCrop::GrowCrop);
}

GameData* TurnManager::ApplyChestGain(GameData* gameData) {
    return each(gameData, FieldType::Chest, &FieldChest::RewardGain);
}

GameData* TurnManager::DeleteChest(GameData* gameData) {
    return each(gameData, FieldType::Chest, &FieldChest::DeleteChest);
}

GameData* TurnManager::UpgradeToMonster(GameData* gameData) {
    return each(gameData, FieldType::Empty, &FieldEmpty::UpgradeToMonster);
}

GameData* TurnManager::EmptyFieldAbleToSpawn(GameData* gameData) {
    return each(gameData, FieldType::Empty, &FieldEmpty::CheckAbleToSpawn);
}

GameData* TurnManager::CalculateDamageHuman(GameData* gameData) {
    return each(gameData, FieldType::Human, &FieldHuman::DealDamageToAll);
}

// Needs damageByHuman already filled by CalculateDamageHuman. It passes the counter and the
// coverage of the four neighbours to the cell's overlay, which picks the shape.
GameData* TurnManager::UpdateHumanArea(GameData* gameData) {
    if (gameData == nullptr) {
        return nullptr;
    }
    const FieldGrid& fields = gameData->fields;
    // Each cell is read once; its neighbours' coverage comes from this table.
    constexpr int n = FieldManager::fieldDimensions;
    // The table has a rim one cell wide that stays false, and board cell (x, y) is stored at [x +
    // 1][y + 1]. The left neighbour of cell (0, 0) is therefore read from [0][1] and counts as
    // uncovered, with no special case for the board's edge.
    std::array<std::array<bool, n + 2>, n + 2> cover{};
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            const FieldBase* field = fields.Get(x, y);
            cover[x + 1][y + 1] = field != nullptr && field->damageByHuman > 0;
        }
    }
    auto covered = [&cover](int x, int y) {
        return x >= -1 && y >= -1 && x <= n && y <= n && cover[x + 1][y + 1];
    };
    auto& overlays = FieldManager::Instance().humanArea;
    // One list is reused for the whole sweep; its four values are overwritten before they are
    // passed on.
    std::vector<bool> dirs(4);  // left, up, right, down
    sweep(*gameData, [&](FieldBase& field, int x, int y) {
        dirs[0] = covered(x - 1, y);
        // Up is the direction of rising y.
        dirs[1] = covered(x, y + 1);
        dirs[2] = covered(x + 1, y);
        dirs[3] = covered(x, y - 1);
        // The overlay grid is sized separately from the board, so a cell without an overlay entry
        // is skipped rather than read out of range.
        if (x < 0 || y < 0 || x >= static_cast<int>(overlays.size()) ||
            y >= static_cast<int>(overlays[x].size())) {
            return;
        }
        if (HumanArea* area = overlays[x][y].get()) {
            area->UpdateTexture(field.damageByHuman, dirs);
        }
    });
    return gameData;
}

GameData* TurnManager::CalculateDamageSurvivingMonsterVersusCrop(GameData* gameData) {
    if (gameData == nullptr) {
        return nullptr;
    }
    // This is a forecast, so monsters that the counted hits will remove are still on the board and
    // have to be filtered out here. The end-of-turn step needs no such test, because it runs after
    // the hits were applied.
    sweepKind<FieldMonster>(*gameData, FieldType::Monster, [](FieldMonster& monster, int, int) {
        if (monster.WillBeAliveAfterThisTurn()) {
            monster.DealDamageToCrop();
        }
    });
    return gameData;
}

GameData* TurnManager::UpdateTextures(GameData* gameData) {
    if (gameData == nullptr) {
        return nullptr;
    }
    sweep(*gameData, [](FieldBase& field, int, int) {
        // Monsters take a separate path because their call also sets the arrows and tells whether
        // one is shown, which is what monsterReadyCount counts.
        if (field.fieldType() == FieldType::Monster) {
            if (auto* monster = AsKind<FieldMonster>(field);
                monster != nullptr && monster->UpdateTextureAndIndicator()) {
                monsterReadyCount += 1;
            }
        } else {
            field.UpdateTexture();
        }
    });
    return gameData;
}
