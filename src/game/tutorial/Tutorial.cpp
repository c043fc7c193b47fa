#include "game/tutorial/Tutorial.h"

void Tutorial::StartTutorial() {
    step = Step::OneCrop;
}

void Tutorial::CompletedStep(Step /*completed*/) {}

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
