#pragma once

// The scripted first game. It advances only through the events the tiles report.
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

    static void StartTutorial();
    static void CompletedStep(Step completed);
    [[nodiscard]] static Step CurrentStep() { return step; }
    [[nodiscard]] static const char* StepName(Step step);

private:
    inline static Step step = Step::None;
};
