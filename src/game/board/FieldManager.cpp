/*
 * Runs the course of play: it picks the start screen, takes up or creates the game record, builds
 * the board's objects and drives the turn cycle. Ending a turn lets TurnManager settle it, counts
 * it and spawns newcomers; preparing the next one checks for game over before anything else. Both
 * halves work on the shared gameData, which must be in place before either is called. A finished
 * turn raises saveAfterTurn, and LateUpdate does the saving once the whole frame's work is done.
 */
#include "game/board/FieldManager.h"

#include "game/board/FieldBase.h"
#include "game/persistence/Progress.h"
#include "game/presentation/CropInfo.h"
#include "game/presentation/FieldButtonCommercial.h"
#include "game/presentation/FreeTurns.h"
#include "game/presentation/GameOverScreen.h"
#include "game/presentation/Menu.h"
#include "game/turns/HumanArea.h"
#include "game/turns/TurnManager.h"
#include "game/tutorial/Tutorial.h"
#include "platform/AudioSource.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/ParticleEmitter.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/TextLabel.h"

namespace {

// Distance between the origins of neighbouring cells: 1 + 0.25 = 1.25 units.
constexpr float kPitch = 1 + FieldManager::FieldMargin;

// A handle that holds no source plays nothing, so sounds are optional wiring.
void play(const platform::Handle<platform::AudioSource>& source) {
    if (platform::AudioSource* s = source.get()) {
        s->Play();
    }
}

}  // namespace

// The grid gets its full 5 by 5 size here with empty handles, so indexing it is valid before
// setupHumanArea fills it.
FieldManager::FieldManager()
    : humanArea(fieldDimensions, std::vector<platform::Handle<HumanArea>>(fieldDimensions)) {}

FieldManager::~FieldManager() = default;

void FieldManager::Awake() {
    scene().time.targetFrameRate = 60;
    platform::PreferenceStore& store = platform::Preferences::Current();
    // The store is made ready ahead of the first Progress call below.
    if (!store.IsInitialised()) {
        store.Initialise();
    }
    if (forceFirstTimeSetup || Progress::NeedsFirstTimeSetup()) {
        Progress::FirstTimeSetup();
    }
    sceneLaunchDeactivateParticles();
    play(music);
    // ExitStartScreen tests the same two conditions, so the screen offered here matches what
    // leaving it does. Change them together.
    const bool canContinue = Progress::HasContinue() && Progress::GetCompletedTutorial();
    Menu::Instance().SetStartScreen(canContinue ? "continue" : "new game");
}

void FieldManager::Update() {
    // Escape closes an open menu first; held on, or pressed again, it quits.
    const platform::Input& input = scene().input;
    // GetKeyDown limits the click to the frame of the press. The flag then stays set until the key
    // is let go, so the press that closed the menu does not also reach the quit branch below.
    if (input.GetKeyDown(platform::Key::Escape) && GameStarted && Menu::Instance().MenuExpanded()) {
        if (platform::SceneObject* button = Menu::Instance().MenuButton()) {
            escapeClosedMenu = true;
            scene().ClickObject(*button);
        }
    }
    if (!input.GetKey(platform::Key::Escape)) {
        escapeClosedMenu = false;
    } else if (!escapeClosedMenu) {
        platform::Log::Info("HIT ESCAPE");
        // Also reached on the start screen, because closing a menu needs GameStarted while
        // quitting does not.
        scene().RequestQuit();
    }
    if (!GameStarted || !gameData) {
        return;
    }
    // Only input stops for an open menu or a finished game; the tile animation below carries on.
    if (!gameData->isGameOver && !Menu::Instance().MenuExpanded()) {
        checkInput();
    }
    updateHeights();
    updatePopupScales();
}

// Sets up the record first, then the overlays, then the first turn. GameStarted comes last, so
// until then Update skips the board and SetContinue writes nothing.
void FieldManager::ExitStartScreen() {
    if (Progress::HasContinue() && Progress::GetCompletedTutorial()) {
        gameData = Progress::GetContinue();
        // The tutorial's script is not saved, so nothing would ever take a continued tutorial
        // game out of its layout: it plays on as a default game.
        gameData->isTutorial = false;
    } else {
        clearOldGameData();
        startFreshGame(false);
    }
    setupHumanArea();
    CallPrepareNewTurn();
    GameStarted = true;
}

void FieldManager::StartNewGame() {
    // The abandoned game is credited and the new one saved in its place in one transaction, so a
    // kill cannot leave the credited game to be continued and credited again.
    Progress::Transaction together;
    // Must run while gameData still holds the abandoned game, because startFreshGame replaces it.
    Menu::Instance().FlushProgress();
    clearOldGameData();
    startFreshGame(true);
    CallPrepareNewTurn();
    // Written directly rather than through saveAfterTurn, so that the save falls inside the
    // transaction opened above.
    Progress::SetContinue(gameData.get());
}

// Chooses the empty or the tutorial record by whether the tutorial is completed; logStart affects
// only the log lines. It overwrites gameData without removing old tiles, so both callers run
// clearOldGameData first.
void FieldManager::startFreshGame(bool logStart) {
    if (Progress::GetCompletedTutorial()) {
        if (logStart) {
            platform::Log::Info("[FieldManager] Starting default empty game.");
        }
        gameData = Progress::GetEmpty();
    } else {
        if (logStart) {
            platform::Log::Info("[FieldManager] Starting tutorial game.");
        }
        gameData = Progress::GetTutorial();
        Tutorial::StartTutorial();
    }
    if (FreeTurns* display = freeTurns.get()) {
        display->AddFreeTurns(gameData->freeTurns);
    }
    if (FieldButtonCommercial* button = buttonCommercial.get()) {
        button->Reset(0);
    }
}

void FieldManager::ReplaceGameData(std::unique_ptr<GameData> data) {
    // The old tiles are found through the old record, so they have to go before it is replaced.
    clearOldGameData();
    gameData = std::move(data);
}

// Destroys the tile objects but keeps the record itself; the callers put a new one in its place
// straight afterwards. Without a record or a board there is nothing to do.
void FieldManager::clearOldGameData() {
    if (!gameData || !gameData->fields.HasCells()) {
        return;
    }
    gameData->fields.ForEach(
        [this](FieldBase& field, int, int) { scene().Destroy(field.gameObject()); });
}

void FieldManager::setupHumanArea() {
    for (int x = 0; x < fieldDimensions; ++x) {
        for (int y = 0; y < fieldDimensions; ++y) {
            humanArea[x][y] = GetNewHumanArea(x, y);
        }
    }
}

// Returns none when no template is set or the made object has no HumanArea; the cell's handle is
// then empty.
HumanArea* FieldManager::GetNewHumanArea(int x, int y) {
    if (!humanAreaTemplate.IsSet()) {
        return nullptr;
    }
    platform::SceneObject& object = scene().Instantiate(humanAreaTemplate);
    object.name = std::to_string(x) + "_" + std::to_string(y) + "_HumanArea";
    object.SetParent(&gameObject());
    // Subtracting two pitches centres five cells on the parent: x = 0 gives -2.5, x = 2 gives 0
    // and x = 4 gives 2.5. The depth 0.75 lies beyond the tiles' own range of 0 to 0.4.
    object.localPosition = {kPitch * x - 2 * kPitch, kPitch * y - 2 * kPitch, 0.75f};
    HumanArea* area = object.GetComponent<HumanArea>();
    if (area != nullptr) {
        area->fieldManager = this;
    }
    return area;
}

// Ends a turn without a tile acting; PlayAction runs the same pair after an accepted move.
void FieldManager::AdvanceToNextTurn() {
    CallEndCurrentTurn();
    CallPrepareNewTurn();
}

// Needs a game in gameData. TurnManager reports through hadFight whether the fight sound is due.
void FieldManager::CallEndCurrentTurn() {
    play(audioFieldTap);
    bool hadFight = false;
    TurnManager::Instance().CallEndCurrentTurn(gameData.get(), hadFight);
    // The saturating sum keeps a very long game's counter from overflowing.
    gameData->turns = platform::SaturatingAdd(gameData->turns, 1);
    // Only marked here, because CallPrepareNewTurn still has to run and may end the game, which
    // saves by itself.
    saveAfterTurn = true;
    if (FieldButtonCommercial* button = buttonCommercial.get()) {
        button->IncrementTurn();
    }
    // During the tutorial nothing is spawned by the rules and the free turns stay hidden.
    if (Progress::GetCompletedTutorial()) {
        // Spawning looks at the free turns before one is used up.
        spawnMonsterByRules();
        spawnChestByRules();
        if (FreeTurns* display = freeTurns.get()) {
            display->AdvanceTurn();
        }
    } else if (FreeTurns* display = freeTurns.get()) {
        display->Hide();
    }
    updateInfoText();
    if (hadFight) {
        // Delayed so that the fight is heard after the tap sound played at the top.
        Invoke([this] { playAudioTurnFight(); }, 0.3f);
    }
}

void FieldManager::CallPrepareNewTurn() {
    // This test also carries out the game over when it finds one, so nothing of a new turn is
    // prepared after it.
    if (IsGameOver()) {
        platform::Log::Info("Game is over.");
        return;
    }
    checkIfNothingIsUsable();
    bool monsterReady = false;
    TurnManager::Instance().CallPrepareNewTurn(gameData.get(), monsterReady);
    TurnUpdateVisuals();
    if (monsterReady) {
        Invoke([this] { playAudioTurnMonsterReady(); }, 0.6f);
    }
}

// More than a query: when no Human tile is left it runs SetGameOver before returning true, so it
// should not be called just to look. While the tutorial is uncompleted it returns false whatever
// the board holds.
bool FieldManager::IsGameOver() {
    if (!Progress::GetCompletedTutorial()) {
        return false;
    }
    bool anyHome = false;
    if (gameData) {
        gameData->fields.ForEach([&anyHome](FieldBase& field, int, int) {
            anyHome = anyHome || field.fieldType() == FieldType::Human;
        });
    }
    if (anyHome) {
        return false;
    }
    SetGameOver();
    return true;
}

void FieldManager::SetGameOver() {
    // Shown first: the final numbers and records are read before they are handed over.
    if (GameOverScreen* screen = gameOverScreen.get()) {
        screen->Show(*gameData);
    }
    Menu::Instance().SetExpandedMenuScreen();
    // The records, the statistics and the "over" mark in one transaction: a kill leaves either
    // the game in progress, not yet credited, or the finished game, credited once.
    Progress::Transaction together;
    Menu::Instance().FlushProgress();
    // Set before the save so the stored record carries the mark. It also makes Update ignore the
    // pointer and LateUpdate skip its own save of this turn.
    gameData->isGameOver = true;
    Progress::SetContinue(gameData.get());
}

// Turns skipping on when no tile on the board is usable, and off again as soon as one is.
void FieldManager::checkIfNothingIsUsable() {
    bool anyUsable = false;
    gameData->fields.ForEach(
        [&anyUsable](FieldBase& field, int, int) { anyUsable = anyUsable || field.IsUsable(); });
    Menu::Instance().SetSkipTurn(!anyUsable);
}

void FieldManager::TurnUpdateVisuals() {
    if (gameData && gameData->isTutorial) {
        Menu::Instance().SetTutorialGameScreen();
    } else {
        Menu::Instance().SetDefaultGameScreen();
    }
    updateInfoText();
    if (FreeTurns* display = freeTurns.get()) {
        display->UpdateVisuals();
    }
}

void FieldManager::updateInfoText() {
    if (!gameData) {
        return;
    }
    if (platform::TextLabel* label = infoCurrentScore.get()) {
        label->text = std::to_string(gameData->score);
    }
    if (platform::TextLabel* label = infoCurrentTurn.get()) {
        label->text = std::to_string(gameData->turns);
    }
    if (CropInfo* info = cropInfo.get()) {
        // UseCrops leaves the display alone, so spent crops reach it here.
        info->targetNumber = gameData->crops;
    }
}

// Does nothing until the start screen has been left, so a pause or quit there leaves the stored
// game as it was.
void FieldManager::SetContinue() {
    if (gameData && GameStarted) {
        Progress::SetContinue(gameData.get());
    }
}

void FieldManager::LateUpdate() {
    // The game is saved at the end of every turn, once the turn is over (a game over is saved
    // with its credits already), so a kill loses at most the move being made.
    if (saveAfterTurn) {
        saveAfterTurn = false;
        if (gameData && !gameData->isGameOver) {
            SetContinue();
        }
    }
}

// The argument is ignored, so the game is saved whichever way the pause state changes.
void FieldManager::OnApplicationPause(bool) {
    SetContinue();
}

void FieldManager::OnApplicationQuit() {
    SetContinue();
}

// Sets both emission rates to zero, so neither emitter gives off particles over time until its
// rate is raised.
void FieldManager::sceneLaunchDeactivateParticles() {
    if (platform::ParticleEmitter* e = humanParticles.get()) {
        e->rateOverTime = 0;
    }
    if (platform::ParticleEmitter* e = monsterParticles.get()) {
        e->rateOverTime = 0;
    }
}

void FieldManager::playAudioTurnFight() {
    play(audioTurnFight);
}

void FieldManager::playAudioTurnMonsterReady() {
    play(audioTurnMonsterReady);
}

// The pointer refers to a member of this manager, so it must not outlive it. The template may
// still be unset, which GetNewField checks for itself.
const platform::ObjectTemplate* FieldManager::GetTemplate(FieldType fieldType) const {
    switch (fieldType) {
        case FieldType::Empty:
            return &fieldEmpty;
        case FieldType::Crop:
            return &fieldCrop;
        case FieldType::Human:
            return &fieldHuman;
        case FieldType::Monster:
            return &fieldMonster;
        case FieldType::Chest:
            return &fieldChest;
    }
    platform::Log::Error("No prefab assigned to this fieldType: " + FieldTypeName(fieldType) + "(" +
                         std::to_string(static_cast<int>(fieldType)) + ")");
    return nullptr;
}

FieldBase* FieldManager::GetNewField(FieldType fieldType, int x, int y, int customValue) {
    const platform::ObjectTemplate* recipe = GetTemplate(fieldType);
    if (recipe == nullptr || !recipe->IsSet()) {
        return nullptr;
    }
    platform::SceneObject& object = scene().Instantiate(*recipe);
    object.name = std::to_string(x) + "_" + std::to_string(y) + "_" + recipe->name;
    object.SetParent(&gameObject());
    // Centred like the overlays. Depth grows with y, from 0 at y = 0 to 0.4 at y = 4, so each row
    // has its own depth.
    object.localPosition = {kPitch * x - 2 * kPitch, kPitch * y - 2 * kPitch,
                            (5 - y) * -0.1f + 0.5f};
    FieldBase* field = object.GetComponent<FieldBase>();
    if (field == nullptr) {
        return nullptr;
    }
    // Assigned before Setup, so the tile already knows its manager while it sets itself up.
    field->fieldManager = this;
    field->Setup(fieldType, x, y, customValue);
    return field;
}

// Replaces a tile by a new one of another kind in the same cell. The old object is destroyed even
// if it is not found on the board, in which case no new tile is made.
void FieldManager::ConvertField(FieldBase& field, FieldType fieldType, int customValue) {
    scene().Destroy(field.gameObject());
    // A tile nearly always stands in the cell it was set up for; else the board is searched.
    int cellX = -1;
    int cellY = -1;
    if (gameData->fields.Get(field.x, field.y) == &field) {
        cellX = field.x;
        cellY = field.y;
    } else {
        gameData->fields.ForEach([&](FieldBase& candidate, int x, int y) {
            // ForEach cannot stop early, so the cellX test keeps the first match.
            if (cellX < 0 && &candidate == &field) {
                cellX = x;
                cellY = y;
            }
        });
    }
    if (cellX < 0) {
        return;
    }
    int value = 0;
    switch (fieldType) {
        case FieldType::Empty:
        case FieldType::Chest:
            value = 0;
            break;
        case FieldType::Crop:
            value = customValue;
            break;
        case FieldType::Human:
            // A new Human tile starts at 1 whatever customValue was passed.
            value = 1;
            break;
        case FieldType::Monster:
            if (customValue >= 0) {
                value = customValue;
            } else {
                // A monster of no given strength is as strong as the game is old.
                const int turns = gameData->turns;
                // Turn 50 gives 0, turn 51 gives 1, turn 150 gives 2 and turn 201 gives 3. At 0 no
                // random number is drawn, so adding a draw there would shift the sequence of a
                // seeded game.
                const int top = turns <= 50 ? 0 : turns <= 100 ? 1 : turns <= 200 ? 2 : 3;
                value = top == 0 ? 0 : platform::Random::Range(0, top + 1);
            }
            break;
        default:
            return;
    }
    // If GetNewField returns none, the cell becomes empty and counts as out of bounds from then
    // on.
    gameData->fields.Set(cellX, cellY, GetNewField(fieldType, cellX, cellY, value));
}
