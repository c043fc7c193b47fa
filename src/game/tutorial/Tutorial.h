#pragma once

#include <vector>

#include "game/board/FieldType.h"
#include "game/tutorial/Restriction.h"
#include "platform/Handle.h"

class FieldBase;
class FieldManager;

// The scripted first game. It advances only through the events the tiles report; it never looks
// at the board on its own. Class-wide: the step lives in memory only and is not saved.
class Tutorial {
public:
    enum class Step {
        None = 0,
        OneCrop = 1,
        OneHouseBuild = 2,
        ThreeCrop = 3,
        ThreeHarvest = 4,
        ThreeHouseUpgrade = 5,
        FiveMonsterAppeared = 6,
        FiveMonsterDefeated = 7,
        FinalMessage = 8,
        Completed = 9
    };

    Tutorial() = delete;

    // For a fresh tutorial game, before the board controller prepares its first turn.
    static void StartTutorial();
    // The event of `step` has happened; it moves the script on only when it is the current step.
    static void CompletedStep(Step step);
    [[nodiscard]] static Step CurrentStep();
    [[nodiscard]] static const char* StepName(Step step);

    // The tiles of the inner 3 x 3 of the given kinds, x outer and y inner; never a border cell.
    [[nodiscard]] static std::vector<FieldBase*> GetFieldBases(
        const std::vector<FieldType>& fieldTypes);
    [[nodiscard]] static std::vector<Restriction> GetRestrictions(
        const std::vector<FieldBase*>& fields, Restriction::ActionType actionType,
        int minimumCustomValue);
    [[nodiscard]] static std::vector<Restriction> CombineRestrictions(
        const std::vector<std::vector<Restriction>>& restrictions);

private:
    static void allowPullingNewCrops(FieldManager& manager);
    static void advanceToThree();
    static void advanceToFive();
    // Gives every cell that holds no tile, and lies `margin` cells or more inside the border, new
    // empty ground.
    static void fillWithEmptyGround(int margin);

    inline static Step step = Step::None;
    // The board controller whose game the script runs. A script never outlives it: a new scene
    // starts with no script, as the program does.
    inline static platform::Handle<FieldManager> owner;
};
