/*
 * Keeps settings, lifetime statistics, best results and one saved game in the preference store,
 * and builds the GameData for a continued, new or tutorial game. The getters and setters go
 * through read and write, which share one list of held values. While a Transaction is open, write
 * collects into that list and read looks there first, so code inside the unit sees its own
 * changes. When the outermost Transaction ends, the list goes to the store in a single SetAll
 * call. Outside a Transaction a write goes to the store at once.
 */
#include "game/persistence/Progress.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/board/FieldManager.h"
#include "game/board/GameData.h"
#include "game/presentation/FieldButtonCommercial.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/PreferenceStore.h"
#include "platform/Scene.h"

namespace {

using Value = platform::PreferenceStore::Value;

// Asked for anew at each use and not kept, so a call goes to whichever store is current at that
// moment.
platform::PreferenceStore& store() {
    return platform::Preferences::Current();
}

// The values written inside an open Progress::Transaction, in the order first written.
struct Pending {
    // The number of Transactions open at present. Zero means that write does not hold anything
    // back.
    int depth = 0;
    std::vector<platform::PreferenceStore::Entry> entries;
};

Pending& pending() {
    // Built on first use and shared by all callers, which is what lets nested Transactions join
    // into one unit.
    static Pending held;
    return held;
}

// The returned pointer leads into the list, so it must not be kept across a write, which may move
// the entries. A key occurs at most once, because write replaces an entry it finds.
const Value* heldBack(const std::string& key) {
    for (const auto& [name, value] : pending().entries) {
        if (name == key) {
            return &value;
        }
    }
    return nullptr;
}

template <class T>
T read(const std::string& key) {
    if (const Value* value = heldBack(key)) {
        const T* typed = std::get_if<T>(value);
        // A held value of another type reads as T's default and does not fall through to the
        // store: a held int read as bool gives false.
        return typed != nullptr ? *typed : T{};
    }
    // The getter is chosen at compile time. Any T other than int and bool ends at GetString, so a
    // new value type needs a branch of its own.
    if constexpr (std::is_same_v<T, int>) {
        return store().GetInt(key);
    } else if constexpr (std::is_same_v<T, bool>) {
        return store().GetBool(key);
    } else {
        return store().GetString(key);
    }
}

// A key written in the open unit already counts as stored, although the store has not received it
// yet.
bool isStored(const std::string& key) {
    return heldBack(key) != nullptr || store().Contains(key);
}

void write(const std::string& key, Value value) {
    if (pending().depth > 0) {
        for (auto& [name, held] : pending().entries) {
            if (name == key) {
                // The entry keeps its place and takes the new value, so a key written twice in one
                // unit reaches the store once, with the last value.
                held = std::move(value);
                return;
            }
        }
        pending().entries.emplace_back(key, std::move(value));
        return;
    }
    // The type held in the value picks the setter, so callers must pass the same type that is
    // later read: a bool for a flag, not 0 or 1.
    if (const int* number = std::get_if<int>(&value)) {
        store().SetInt(key, *number);
    } else if (const bool* flag = std::get_if<bool>(&value)) {
        store().SetBool(key, *flag);
    } else {
        store().SetString(key, std::get<std::string>(value));
    }
}

void writeAll(std::vector<platform::PreferenceStore::Entry> entries) {
    // Declared before the loop so that the writes are stored together when the function returns.
    // Inside a caller's Transaction they join that unit and wait for its end.
    Progress::Transaction together;
    for (auto& [key, value] : entries) {
        write(key, std::move(value));
    }
}

void addTo(const std::string& key, int amount) {
    // The sum stops at the limit of int instead of wrapping round, so a long-running total cannot
    // turn negative by overflow.
    write(key, platform::SaturatingAdd(read<int>(key), amount));
}

// The reward meter's full charge, from the scene's reward button when there is one.
int maximumCommercialTurns() {
    // With no current scene the manager is not asked for its button; the default of a freshly
    // built button is used instead.
    if (platform::Scene::Current() == nullptr) {
        return FieldButtonCommercial().maximumTurns;
    }
    if (FieldButtonCommercial* button = FieldManager::Instance().buttonCommercial.get()) {
        return button->maximumTurns;
    }
    return FieldButtonCommercial().maximumTurns;
}

}  // namespace

Progress::Transaction::Transaction() {
    ++pending().depth;
}

// An inner Transaction only lowers the count; the one that brings it to zero stores the values.
// With two open, the first to end takes depth from 2 to 1 and sends nothing. There is no rollback:
// leaving the scope early, by return or exception, still stores what was written up to then.
Progress::Transaction::~Transaction() {
    if (--pending().depth == 0 && !pending().entries.empty()) {
        // The list is emptied before SetAll runs, so a read or write made during that call does
        // not meet entries that are already on their way to the store.
        std::vector<platform::PreferenceStore::Entry> entries = std::move(pending().entries);
        pending().entries.clear();
        store().SetAll(entries);
        // The list keeps its room for the next unit, which is mostly the next turn's save.
        entries.clear();
        // The old buffer is put back only if nothing has been held in the meantime; otherwise the
        // swap would throw those new entries away with the local list.
        if (pending().entries.empty()) {
            pending().entries.swap(entries);
        }
    }
}

namespace {

// The values of a first start, in the order they are written.
std::vector<platform::PreferenceStore::Entry> firstStartValues() {
    // The literal's type matters as much as its value: StoredValues reads a key as bool when its
    // entry here is true or false, and as int otherwise. A key added here is also picked up by
    // NeedsFirstTimeSetup and FirstTimeSetup.
    return {
        {Progress::string_bestScore, 0},
        {Progress::string_bestTurns, 0},
        {Progress::string_settingMusic, true},
        {Progress::string_settingSounds, true},
        {Progress::string_statChestLooted, 0},
        {Progress::string_statCastleBuilt, 0},
        {Progress::string_statDamagedMonsters, 0},
        {Progress::string_statScore, 0},
        {Progress::string_statTurns, 0},
        {Progress::string_statSawChest, 0},
        {Progress::string_statBuiltCrops, 0},
        {Progress::string_statBuiltHumans, 0},
        {Progress::string_completedTutorial, false},
    };
}

// Holds addresses, not copies, so StoredValues can tell the keys apart by comparing pointers. A
// key that SetContinue writes must also be listed here to be found by StoredValues and
// NeedsFirstTimeSetup.
const std::string* const kSavedGameKeys[] = {
    &Progress::string_continueGameState,       &Progress::string_continueScore,
    &Progress::string_continueTurns,           &Progress::string_continueCrops,
    &Progress::string_continueCommercialTurns, &Progress::string_continueFreeTurns,
    &Progress::string_continueIsTutorial,      &Progress::string_continueIsGameOver,
    &Progress::string_continueChestLooted,     &Progress::string_continueCastleBuilt,
    &Progress::string_continueDamagedMonsters,
};

}  // namespace

// Lists only keys that have a value, including those held in an open unit: first the first-start
// keys, then the saved game, each in table order.
std::vector<platform::PreferenceStore::Entry> Progress::StoredValues() {
    std::vector<platform::PreferenceStore::Entry> values;
    for (const auto& [key, firstValue] : firstStartValues()) {
        if (!isStored(key)) {
            continue;
        }
        // Only the type of the first-start value is used here; the value returned is the stored
        // one.
        if (std::holds_alternative<bool>(firstValue)) {
            values.emplace_back(key, read<bool>(key));
        } else {
            values.emplace_back(key, read<int>(key));
        }
    }
    for (const std::string* key : kSavedGameKeys) {
        if (!isStored(*key)) {
            continue;
        }
        // Anything not named in these two branches is read as int, so a new text or flag in
        // kSavedGameKeys needs its own case.
        if (key == &string_continueGameState) {
            values.emplace_back(*key, read<std::string>(*key));
        } else if (key == &string_continueIsTutorial || key == &string_continueIsGameOver) {
            values.emplace_back(*key, read<bool>(*key));
        } else {
            values.emplace_back(*key, read<int>(*key));
        }
    }
    return values;
}

// A single known key, from either table, is enough to answer false. A partly filled store
// therefore does not count as a first start.
bool Progress::NeedsFirstTimeSetup() {
    for (const auto& [key, value] : firstStartValues()) {
        if (isStored(key)) {
            return false;
        }
    }
    for (const std::string* key : kSavedGameKeys) {
        if (isStored(*key)) {
            return false;
        }
    }
    return true;
}

// Fills gaps only, so it can run again without resetting anything. A store holding just a best
// score of 40 keeps the 40 and gains the other twelve values.
void Progress::FirstTimeSetup() {
    platform::Log::Info("[Progress] FirstTimeSetup()");
    std::vector<platform::PreferenceStore::Entry> missing;
    for (auto& entry : firstStartValues()) {
        if (!isStored(entry.first)) {
            // The list is a temporary built for this call, so its entries can be moved out.
            missing.push_back(std::move(entry));
        }
    }
    writeAll(std::move(missing));
}

// Writes the larger of the two even when the record stands: a score of 30 against a best of 50
// stores 50 again.
void Progress::CheckBestScore(int currentScore) {
    write(string_bestScore, std::max(read<int>(string_bestScore), currentScore));
}
int Progress::GetBestScore() {
    return read<int>(string_bestScore);
}

void Progress::CheckBestTurns(int currentTurns) {
    write(string_bestTurns, std::max(read<int>(string_bestTurns), currentTurns));
}
int Progress::GetBestTurns() {
    return read<int>(string_bestTurns);
}

bool Progress::GetMusic() {
    return read<bool>(string_settingMusic);
}
void Progress::SetMusic(bool musicOn) {
    write(string_settingMusic, musicOn);
}
bool Progress::GetSound() {
    return read<bool>(string_settingSounds);
}
void Progress::SetSound(bool soundOn) {
    write(string_settingSounds, soundOn);
}

bool Progress::HasContinue() {
    // A game saved before any turn was ever counted or played is no game to continue.
    const bool played = read<int>(string_statTurns) >= 1 || read<int>(string_continueTurns) >= 1;
    // A finished game stays in the store but is not offered again; the flag is replaced when
    // SetContinue saves a game that is still running.
    return played && !read<bool>(string_continueIsGameOver);
}

void Progress::SetContinue(const GameData* gameData) {
    // Without a game the previous saved one stays as it is.
    if (gameData == nullptr) {
        return;
    }
    {
        // One unit: a crash part-way leaves the previous saved game whole. Written straight
        // into the unit, as every turn saves.
        Transaction together;
        write(string_continueGameState, GameData::FieldsToString(gameData->fields));
        write(string_continueScore, gameData->score);
        write(string_continueTurns, gameData->turns);
        write(string_continueCrops, gameData->crops);
        write(string_continueCommercialTurns, gameData->commercialTurns);
        write(string_continueFreeTurns, gameData->freeTurns);
        write(string_continueIsTutorial, gameData->isTutorial);
        write(string_continueIsGameOver, gameData->isGameOver);
        write(string_continueChestLooted, gameData->chestLooted);
        write(string_continueCastleBuilt, gameData->castleBuilt);
        write(string_continueDamagedMonsters, gameData->damagedMonster);
    }
    // The inner block has ended, so the values have been handed to the store by now, unless the
    // caller holds a Transaction of its own.
    platform::Log::Info("----- SET CONTINUE -----");
}

// Reads the same keys SetContinue writes, with the same types. It does not ask HasContinue, and it
// returns an object in any case: a board text that cannot be read becomes a new default board.
std::unique_ptr<GameData> Progress::GetContinue() {
    FieldGrid fields = GameData::StringToFields(read<std::string>(string_continueGameState));
    const int score = read<int>(string_continueScore);
    const int turns = read<int>(string_continueTurns);
    const int crops = read<int>(string_continueCrops);
    const int commercialTurns = read<int>(string_continueCommercialTurns);
    const int freeTurns = read<int>(string_continueFreeTurns);
    const bool isTutorial = read<bool>(string_continueIsTutorial);
    const bool isGameOver = read<bool>(string_continueIsGameOver);
    const int chestLooted = read<int>(string_continueChestLooted);
    const int castleBuilt = read<int>(string_continueCastleBuilt);
    const int damagedMonster = read<int>(string_continueDamagedMonsters);
    platform::Log::Info("----- GET CONTINUE -----");
    // The arguments go by position, and several neighbours are plain ints, so the compiler will
    // not notice two of them swapped. Keep the order of the GameData constructor.
    return std::make_unique<GameData>(std::move(fields), score, turns, crops, commercialTurns,
                                      freeTurns, isTutorial, isGameOver, chestLooted, castleBuilt,
                                      damagedMonster);
}

// A new game starts with 50 crops, half the reward charge and 5 free turns; spawnMonsterByRules
// starts no site while free turns remain. The halving drops any remainder, so a maximum of 5 would
// give 2.
std::unique_ptr<GameData> Progress::GetEmpty() {
    return std::make_unique<GameData>(GameData::EmptyField(), 0, 0, 50,
                                      maximumCommercialTurns() / 2, 5, false, false, 0, 0, 0);
}

std::unique_ptr<GameData> Progress::GetTutorial() {
    // One gain of CropGainActive short of two humans: after a single such gain the player holds
    // exactly 2 * HumanPrice.
    const int crops = 2 * FieldManager::HumanPrice - FieldManager::CropGainActive;
    return std::make_unique<GameData>(GameData::TutorialField(), 0, 0, crops,
                                      maximumCommercialTurns() / 2, 0, true, false, 0, 0, 0);
}

bool Progress::GetCompletedTutorial() {
    return read<bool>(string_completedTutorial);
}
void Progress::SetCompletedTutorial(bool completedTutorial) {
    write(string_completedTutorial, completedTutorial);
}

void Progress::AddStatScore(int addAmount) {
    addTo(string_statScore, addAmount);
}
int Progress::GetStatScore() {
    return read<int>(string_statScore);
}
// HasContinue reads this total too, so one counted turn is enough for it to regard the game as
// played.
void Progress::AddStatTurns(int addAmount) {
    addTo(string_statTurns, addAmount);
}
int Progress::GetStatTurns() {
    return read<int>(string_statTurns);
}
void Progress::AddStatSawChest(int addAmount) {
    addTo(string_statSawChest, addAmount);
}
void Progress::AddStatBuiltCrops(int addAmount) {
    addTo(string_statBuiltCrops, addAmount);
}
void Progress::AddStatBuiltHumans(int addAmount) {
    addTo(string_statBuiltHumans, addAmount);
}
void Progress::AddStatChestLooted(int addAmount) {
    addTo(string_statChestLooted, addAmount);
}
int Progress::GetStatChestLooted() {
    return read<int>(string_statChestLooted);
}
void Progress::AddStatCastleBuild(int addAmount) {
    addTo(string_statCastleBuilt, addAmount);
}
int Progress::GetStatCastleBuilt() {
    return read<int>(string_statCastleBuilt);
}

// Reads the old total itself because the log line needs it, then adds as addTo does. With 12
// before and 3 added, the log shows (123) and 15 is stored.
void Progress::AddStatDamagedMonster(int addAmount) {
    const int before = read<int>(string_statDamagedMonsters);
    // The two numbers run together in this line, as they always have.
    platform::Log::Info("Added Monster! (" + std::to_string(before) + std::to_string(addAmount) +
                        ")");
    write(string_statDamagedMonsters, platform::SaturatingAdd(before, addAmount));
}
int Progress::GetStatDamagedMonster() {
    return read<int>(string_statDamagedMonsters);
}
