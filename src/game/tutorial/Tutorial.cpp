#include "game/tutorial/Tutorial.h"

#include <memory>

#include "game/board/FieldBase.h"
#include "game/board/FieldManager.h"
#include "game/persistence/Progress.h"
#include "game/tutorial/TurnRestriction.h"

namespace {

using Step = Tutorial::Step;
using ActionType = Restriction::ActionType;
using Completion = TurnRestriction::Completion;

enum class BoardChange { None, ToThree, ToFive };

// The allowed moves a step hands over, built from the board once it has grown.
enum class Moves {
    Unchanged,
    Lifted,
    RaiseEmpty,
    TapEmpty,
    TapEmptyThenRaiseRipeCrops,
    RaiseHomes
};

// When the step marks the tutorial as completed in the progress store.
enum class CompletedFlag {
    Untouched,
    Last,           // after the new moves are handed over
    FirstAndLeave,  // before the hint; the game also leaves the tutorial layout
};

struct Row {
    Step completed;
    const char* hint;  // none: the hint box is hidden
    BoardChange board;
    Step next;
    Moves moves;
    CompletedFlag flag;
};

constexpr int kRipeCrop = 3;

constexpr Row kScript[] = {
    {Step::OneCrop, "Pull up an empty tile\nto build a new home.", BoardChange::ToThree,
     Step::OneHouseBuild, Moves::RaiseEmpty, CompletedFlag::Untouched},
    {Step::OneHouseBuild, "Tap on empty tiles\nto grow more berries.", BoardChange::ToThree,
     Step::ThreeCrop, Moves::TapEmpty, CompletedFlag::Untouched},
    {Step::ThreeCrop, "Pull up the ripe\nberries to harvest them.", BoardChange::None,
     Step::ThreeHarvest, Moves::TapEmptyThenRaiseRipeCrops, CompletedFlag::Untouched},
    {Step::ThreeHarvest, "Use berries to\nupgrade your home.", BoardChange::None,
     Step::ThreeHouseUpgrade, Moves::RaiseHomes, CompletedFlag::Untouched},
    {Step::ThreeHouseUpgrade, "The dots show where\nmonsters will appear.", BoardChange::ToFive,
     Step::FiveMonsterAppeared, Moves::Lifted, CompletedFlag::Last},
    {Step::FiveMonsterAppeared, "Every home has a\ngolden attack range!", BoardChange::None,
     Step::FiveMonsterDefeated, Moves::Unchanged, CompletedFlag::Last},
    {Step::FiveMonsterDefeated, "Awesome. Now stay alive\nas long as possible.", BoardChange::None,
     Step::FinalMessage, Moves::Unchanged, CompletedFlag::FirstAndLeave},
    {Step::FinalMessage, nullptr, BoardChange::None, Step::Completed, Moves::Unchanged,
     CompletedFlag::FirstAndLeave},
};

const Row* rowOf(Step completed) {
    for (const Row& row : kScript) {
        if (row.completed == completed) {
            return &row;
        }
    }
    return nullptr;
}

std::shared_ptr<TurnRestriction> movesOf(Moves moves) {
    std::vector<Restriction> allowed;
    Completion completion = Completion::Any;
    switch (moves) {
        case Moves::Unchanged:
        case Moves::Lifted:
            return nullptr;
        case Moves::RaiseEmpty:
            allowed = Tutorial::GetRestrictions(Tutorial::GetFieldBases({FieldType::Empty}),
                                                ActionType::Raise, -1);
            break;
        case Moves::TapEmpty:
            allowed = Tutorial::GetRestrictions(Tutorial::GetFieldBases({FieldType::Empty}),
                                                ActionType::Tap, -1);
            completion = Completion::All;
            break;
        case Moves::TapEmptyThenRaiseRipeCrops:
            allowed = Tutorial::CombineRestrictions(
                {Tutorial::GetRestrictions(Tutorial::GetFieldBases({FieldType::Empty}),
                                           ActionType::Tap, -1),
                 Tutorial::GetRestrictions(Tutorial::GetFieldBases({FieldType::Crop}),
                                           ActionType::Raise, kRipeCrop)});
            completion = Completion::All;
            break;
        case Moves::RaiseHomes:
            allowed = Tutorial::GetRestrictions(Tutorial::GetFieldBases({FieldType::Human}),
                                                ActionType::Raise, -1);
            break;
    }
    return std::make_shared<TurnRestriction>(std::move(allowed), completion);
}

void markCompleted(FieldManager& manager, bool leaveTutorialLayout) {
    Progress::SetCompletedTutorial(true);
    if (leaveTutorialLayout) {
        if (GameData* data = manager.ReadGameData()) {
            data->isTutorial = false;
        }
    }
}

}  // namespace

void Tutorial::StartTutorial() {
    FieldManager& manager = FieldManager::Instance();
    owner = &manager;
    step = Step::OneCrop;
    manager.ShowHint("Tap on an empty tile\nto grow berries.");
    manager.SetTurnRestriction(std::make_shared<TurnRestriction>(
        GetRestrictions(GetFieldBases({FieldType::Empty}), ActionType::Tap, -1), Completion::Any));
}

void Tutorial::CompletedStep(Step completed) {
    if (step == Step::None) {
        return;
    }
    if (!owner) {
        step = Step::None;
        return;
    }
    FieldManager& manager = FieldManager::Instance();
    if (step == Step::Completed) {
        manager.HideHint();
    }
    if (step == Step::ThreeHarvest && completed == Step::ThreeCrop) {
        allowPullingNewCrops(manager);
        return;
    }
    if (completed != step) {
        return;
    }
    const Row* row = rowOf(completed);
    if (row == nullptr) {
        return;
    }
    if (row->flag == CompletedFlag::FirstAndLeave) {
        markCompleted(manager, true);
    }
    if (row->hint != nullptr) {
        manager.ShowHint(row->hint);
    } else {
        manager.HideHint();
    }
    if (row->board == BoardChange::ToThree) {
        advanceToThree();
    } else if (row->board == BoardChange::ToFive) {
        advanceToFive();
    }
    step = row->next;
    if (row->moves != Moves::Unchanged) {
        manager.SetTurnRestriction(movesOf(row->moves));
    }
    if (row->flag == CompletedFlag::Last) {
        markCompleted(manager, false);
    }
    // May run inside an action or an end-of-turn step; the preview is recomputed at once.
    if (manager.ReadGameData() != nullptr) {
        manager.CallPrepareNewTurn();
    }
}

Tutorial::Step Tutorial::CurrentStep() {
    return owner ? step : Step::None;
}

std::vector<FieldBase*> Tutorial::GetFieldBases(const std::vector<FieldType>& fieldTypes) {
    std::vector<FieldBase*> found;
    const GameData* data = FieldManager::Instance().ReadGameData();
    if (data == nullptr) {
        return found;
    }
    const FieldGrid& fields = data->fields;
    for (int x = 1; x <= fields.GetLength(0) - 2; ++x) {
        for (int y = 1; y <= fields.GetLength(1) - 2; ++y) {
            FieldBase* field = fields.Get(x, y);
            if (field == nullptr) {
                continue;
            }
            bool wanted = false;
            for (FieldType type : fieldTypes) {
                wanted = wanted || field->fieldType() == type;
            }
            bool listed = false;
            for (const FieldBase* other : found) {
                listed = listed || other == field;
            }
            if (wanted && !listed) {
                found.push_back(field);
            }
        }
    }
    return found;
}

std::vector<Restriction> Tutorial::GetRestrictions(const std::vector<FieldBase*>& fields,
                                                   Restriction::ActionType actionType,
                                                   int minimumCustomValue) {
    std::vector<Restriction> restrictions;
    restrictions.reserve(fields.size());
    for (FieldBase* field : fields) {
        restrictions.emplace_back(field, actionType, minimumCustomValue);
    }
    return restrictions;
}

std::vector<Restriction> Tutorial::CombineRestrictions(
    const std::vector<std::vector<Restriction>>& restrictions) {
    std::vector<Restriction> combined;
    for (const std::vector<Restriction>& list : restrictions) {
        combined.insert(combined.end(), list.begin(), list.end());
    }
    return combined;
}

void Tutorial::allowPullingNewCrops(FieldManager& manager) {
    // The harvest step asks for any ripe crop, also one planted after the step began.
    TurnRestriction* moves = manager.GetTurnRestriction();
    if (moves == nullptr) {
        return;
    }
    for (FieldBase* crop : GetFieldBases({FieldType::Crop})) {
        if (!moves->IsTurnPossible(crop, ActionType::Raise)) {
            moves->Restrictions().emplace_back(crop, ActionType::Raise, kRipeCrop);
        }
    }
}

void Tutorial::advanceToThree() {
    fillWithEmptyGround(1);
}

void Tutorial::advanceToFive() {
    fillWithEmptyGround(0);
}

void Tutorial::fillWithEmptyGround(int margin) {
    FieldManager& manager = FieldManager::Instance();
    GameData* data = manager.ReadGameData();
    if (data == nullptr) {
        return;
    }
    const int width = data->fields.GetLength(0);
    const int height = data->fields.GetLength(1);
    for (int x = margin; x < width - margin; ++x) {
        for (int y = margin; y < height - margin; ++y) {
            if (data->fields.Get(x, y) == nullptr) {
                data->fields.Set(x, y, manager.GetNewField(FieldType::Empty, x, y, 0));
            }
        }
    }
}

const char* Tutorial::StepName(Step s) {
    switch (s) {
        case Step::None:
            return "None";
        case Step::OneCrop:
            return "OneCrop";
        case Step::OneHouseBuild:
            return "OneHouseBuild";
        case Step::ThreeCrop:
            return "ThreeCrop";
        case Step::ThreeHarvest:
            return "ThreeHarvest";
        case Step::ThreeHouseUpgrade:
            return "ThreeHouseUpgrade";
        case Step::FiveMonsterAppeared:
            return "FiveMonsterAppeared";
        case Step::FiveMonsterDefeated:
            return "FiveMonsterDefeated";
        case Step::FinalMessage:
            return "FinalMessage";
        case Step::Completed:
            return "Completed";
    }
    return "None";
}
